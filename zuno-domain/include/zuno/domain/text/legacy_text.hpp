#pragma once
// Decoding of text files from the user's folders: UTF-8 when the bytes are valid UTF-8 (a
// leading byte-order mark dropped), otherwise the whole content as Windows-1252.
#include <string>
#include <string_view>

namespace zuno::domain::text {

// What the five bytes Windows-1252 leaves unassigned (81, 8D, 8F, 90, 9D) become.
enum class UnassignedBytes {
    Replacement,    // U+FFFD
    SameCodePoint,  // U+0081, U+008D, U+008F, U+0090, U+009D
};

// Every byte as one character: 00-7F and A0-FF as the code point of the same value, 80-9F
// through the Windows-1252 table. The result is UTF-8.
std::string windows_1252_to_utf8(std::string_view bytes, UnassignedBytes unassigned);

struct DecodedText {
    std::string text;              // always valid UTF-8
    bool legacy_encoding = false;  // the content was not UTF-8 and was read as Windows-1252
};

// Drops a leading EF BB BF, then takes the rest as UTF-8 when it is valid; one ill-formed
// sequence sends the whole rest through Windows-1252 (no mixing).
DecodedText decode_user_text(std::string_view bytes, UnassignedBytes unassigned);

}  // namespace zuno::domain::text
