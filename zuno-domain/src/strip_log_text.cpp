/*
 * Rebuilds text for a log, keeping tabs and line feeds, turning U+2028, U+2029 and U+0085 into
 * line feeds, and dropping other control and invisible characters.
 */
#include "zuno/domain/strip_log_text.hpp"

#include "zuno/domain/text/invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain {

std::string strip_log_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto step = text::read_code_point(text, i);
        i += step.length;
        const char32_t c = step.code_point;
        // Must precede the control test, which would otherwise drop both characters.
        if (c == U'\t' || c == U'\n') {
            out.push_back(static_cast<char>(c));
        } else if (c == 0x2028 || c == 0x2029 || c == 0x0085) {
            out.push_back('\n');
        } else if (text::is_control(c) || text::is_report_invisible_char(c)) {
            continue;
        } else {
            text::append_utf8(out, c);
        }
    }
    return out;
}

}  // namespace zuno::domain
