#include "zuno/domain/strip_log_text.hpp"

#include "invisible_chars.hpp"
#include "zuno/domain/utf8.hpp"

namespace zuno::domain {

std::string strip_log_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto d = utf8::decode_one(text, i);
        i += d.length;
        char32_t c = d.code_point;
        if (c == U'\t' || c == U'\n') {
            out.push_back(static_cast<char>(c));
        } else if (c == 0x2028 || c == 0x2029 || c == 0x0085) {
            out.push_back('\n');
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || is_invisible_format_char(c)) {
            continue;
        } else {
            utf8::append_utf8(out, c);
        }
    }
    return out;
}

}  // namespace zuno::domain
