/*
 * Tells whether a character is a letter or a number, by plain ranges for ASCII and by ICU's
 * alphabetic property and three number categories for the rest, so U+00BD (one half) counts.
 */
#include <unicode/uchar.h>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {

bool is_alphanumeric(char32_t c) noexcept {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    const auto code_point = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(code_point, UCHAR_ALPHABETIC) != 0) {
        return true;
    }
    const auto category = u_charType(code_point);
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
           category == U_OTHER_NUMBER;
}

}  // namespace zuno::domain::text
