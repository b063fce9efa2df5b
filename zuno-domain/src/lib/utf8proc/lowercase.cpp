/*
 * Lower-cases one code point through utf8proc; one without a lower-case mapping comes back
 * unchanged.
 */
#include "lib/utf8proc/lowercase.hpp"

#include <utf8proc.h>

namespace zuno::domain::lib::utf8proc {

char32_t to_lower(char32_t code_point) noexcept {
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(code_point)));
}

}  // namespace zuno::domain::lib::utf8proc
