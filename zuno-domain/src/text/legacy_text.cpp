/*
 * Decodes text of unknown encoding to UTF-8, taking it as UTF-8 when it is valid and as
 * Windows-1252 otherwise.
 */
#include "zuno/domain/text/legacy_text.hpp"

#include <array>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {
namespace {

// Bytes 80 to 9F of Windows-1252 (WHATWG Encoding Standard); 0 marks an unassigned byte.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Bytes outside 80 to 9F keep their value as the code point, so E9 becomes U+00E9, while 80 is
// looked up as U+20AC. An unassigned byte such as 81 becomes U+0081 unless a replacement is asked
// for.
std::string windows_1252_to_utf8(std::string_view bytes, UnassignedBytes unassigned) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        char32_t c = byte;
        if (byte >= 0x80 && byte <= 0x9F) {
            const char16_t mapped = kHighControls[byte - 0x80];
            if (mapped != 0) {
                c = mapped;
            } else if (unassigned == UnassignedBytes::Replacement) {
                c = kReplacementCharacter;
            }
        }
        append_utf8(out, c);
    }
    return out;
}

// The byte order mark goes first, so it reaches neither result. The flag is true when the fallback
// was used: "caf" followed by a lone E9 is not valid UTF-8 and takes that path. Empty input counts
// as UTF-8.
DecodedText decode_user_text(std::string_view bytes, UnassignedBytes unassigned) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    if (is_valid_utf8(bytes)) {
        return {std::string(bytes), false};
    }
    return {windows_1252_to_utf8(bytes, unassigned), true};
}

}  // namespace zuno::domain::text
