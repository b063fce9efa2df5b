/*
 * Asks ICU whether a code point has the Alphabetic property, as a plain bool.
 */
#include "lib/icu/alphabetic.hpp"

#include <unicode/uchar.h>

namespace zuno::store::lib::icu {

bool is_alphabetic(char32_t code_point) noexcept {
    return u_hasBinaryProperty(static_cast<UChar32>(code_point), UCHAR_ALPHABETIC) != 0;
}

}  // namespace zuno::store::lib::icu
