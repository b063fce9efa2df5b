/*
 * Turns file-name bytes into valid UTF-8 and quotes paths for logs. One pass asks at each position
 * how long the valid sequence is, then copies it or writes U+FFFD instead. The result is for
 * reading only: replaced bytes cannot be recovered, so it must not be used to open a file.
 */
#include "text/lossy_utf8.hpp"

#include <cstdint>

namespace zuno::store::text {
namespace {

// Length of the valid UTF-8 sequence starting at `i`, or 0 when it is not valid.
std::size_t valid_sequence(std::string_view s, std::size_t i) {
    // Plain char may be signed, and a byte such as 0xE2 would then compare as negative.
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    // The bounds test makes a sequence cut off at the end of the text count as invalid.
    auto continuation = [&](std::size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    std::uint8_t lead = byte(i);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(i + 1) || !continuation(i + 2))
            return 0;
        std::uint8_t second = byte(i + 1);
        if (lead == 0xE0 && second < 0xA0)
            return 0;  // overlong
        if (lead == 0xED && second > 0x9F)
            return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3))
            return 0;
        std::uint8_t second = byte(i + 1);
        if (lead == 0xF0 && second < 0x90)
            return 0;  // overlong
        if (lead == 0xF4 && second > 0x8F)
            return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = valid_sequence(bytes, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so that valid text right after a broken sequence survives: the
            // bytes E2 82 41 give two U+FFFD and then "A".
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string quoted_path(const std::filesystem::path& path) {
    std::string out = "\"";
    for (char c : display_path(path)) {
        // Testing single bytes is enough, because the bytes of a multi-byte UTF-8 character are
        // all 0x80 or above.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace zuno::store::text
