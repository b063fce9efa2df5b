#include "zuno/domain/strip_invisible_chars.hpp"

#include "invisible_chars.hpp"
#include "zuno/domain/utf8.hpp"

namespace zuno::domain {

std::string strip_invisible_chars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto d = utf8::decode_one(text, i);
        i += d.length;
        char32_t c = d.code_point;
        if (is_invisible_format_char(c)) {
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            out.push_back(' ');
        } else {
            utf8::append_utf8(out, c);
        }
    }
    return out;
}

}  // namespace zuno::domain
