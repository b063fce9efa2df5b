/*
 * Steps through UTF-8, encodes code points and lower-cases them, each by one utf8proc call.
 */
#include "lib/utf8proc/code_points.hpp"

#include <utf8proc.h>

namespace zuno::domain::utf8 {

Step next(std::string_view text, std::size_t offset) {
    utf8proc_int32_t code_point = 0;
    auto size = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + offset),
                                 static_cast<utf8proc_ssize_t>(text.size() - offset), &code_point);
    // Negative results mean ill-formed bytes. Reporting a length of one lets a caller's loop move
    // on and try the next byte.
    if (size <= 0)
        return Step{0, 1, false};
    return Step{static_cast<char32_t>(code_point), static_cast<std::size_t>(size), true};
}

void append(std::string& out, char32_t code_point) {
    utf8proc_uint8_t buffer[4];
    auto size = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code_point), buffer);
    // The encoder returns 0 for values above U+10FFFF, and then nothing is appended.
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
}

char32_t simple_lowercase(char32_t code_point) {
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(code_point)));
}

}  // namespace zuno::domain::utf8
