/*
 * Lower-cases text through ICU, whose string mapping works on UTF-16, so a text is converted from
 * UTF-8, mapped and converted back. Buffers are sized for the largest possible result beforehand,
 * which lets each step make a single ICU call. A lone code point skips the conversions.
 */
#include "lib/icu/icu_case.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <climits>
#include <vector>

namespace zuno::domain::lib::icu {
namespace {

std::u16string to_utf16(std::string_view text) {
    // UTF-16 never needs more units than UTF-8 has bytes: a four-byte sequence becomes two units.
    // The extra unit leaves room for a terminator.
    std::u16string out(text.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                         &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    // Cuts the unused tail; a failed conversion gives an empty string.
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::string to_utf8(const std::u16string& text) {
    // A UTF-16 unit takes at most three bytes, as U+20AC does; a surrogate pair takes four for its
    // two units.
    std::string out(text.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                       reinterpret_cast<const UChar*>(text.data()),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

}  // namespace

std::string to_lower_root(std::string_view text) {
    // ICU lengths are `int32_t`. The limit is 536870911 bytes, for which the tripled `lowered`
    // buffer still fits; longer text comes back unchanged.
    if (text.size() > static_cast<std::size_t>(INT32_MAX / 4)) {
        return std::string(text);
    }
    const std::u16string source = to_utf16(text);
    // Full mappings can grow the text (one UTF-16 unit becomes at most three).
    std::u16string lowered(source.size() * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_strToLower(reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()),
                     reinterpret_cast<const UChar*>(source.data()),
                     static_cast<int32_t>(source.size()), "", &status);
    // Falls back to the text with its case unchanged.
    if (U_FAILURE(status)) {
        return to_utf8(source);
    }
    lowered.resize(static_cast<std::size_t>(length));
    return to_utf8(lowered);
}

// One code point in, one out: U+0130 gives a plain `i`, where the full mapping gives two code
// points.
char32_t to_lower(char32_t code_point) noexcept {
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(code_point)));
}

}  // namespace zuno::domain::lib::icu
