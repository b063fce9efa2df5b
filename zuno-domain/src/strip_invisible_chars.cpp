/*
 * Copies text code point by code point, dropping the invisible characters and turning control
 * characters and the separators U+2028 and U+2029 into one space each.
 */
#include "zuno/domain/strip_invisible_chars.hpp"

#include "zuno/domain/text/invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain {

std::string strip_invisible_chars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto step = text::read_code_point(text, i);
        i += step.length;
        const char32_t c = step.code_point;
        if (text::is_report_invisible_char(c)) {
            continue;
        }
        // Tested after the invisible set, so a character in both is dropped, not replaced.
        if (text::is_control(c) || c == 0x2028 || c == 0x2029) {
            out.push_back(' ');
        } else {
            text::append_utf8(out, c);
        }
    }
    return out;
}

}  // namespace zuno::domain
