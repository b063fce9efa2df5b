#include "index/like_text.hpp"

#include <cstdint>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::index {
namespace {

// SQLite's first-byte values of a character from 0xC0 up, as its UTF-8 reader takes them.
constexpr std::uint8_t kLeadValue[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

// One character as SQLite's reader gives it: a byte from 0xC0 up takes every following
// continuation byte (however many), and a value that is ASCII, a surrogate, U+FFFE or U+FFFF
// becomes U+FFFD; any other byte is a character of its own value.
std::uint32_t read_character(std::string_view text, std::size_t& at) {
    std::uint32_t c = static_cast<std::uint8_t>(text[at++]);
    if (c < 0xC0)
        return c;
    c = kLeadValue[c - 0xC0];
    while (at < text.size() && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80)
        c = (c << 6) + (0x3F & static_cast<std::uint8_t>(text[at++]));
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
        c = 0xFFFD;
    return c;
}

// Writes `c` with the first byte giving the length (UTF-8's form, carried on to 32 bits), so
// that different characters never give the same bytes and a match of whole folded texts always
// begins on a character.
void write_character(std::uint32_t character, std::string& out) {
    const std::uint64_t c = character;
    if (c < 0x80) {
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        return;
    }
    int continuation = 1;
    std::uint8_t lead = 0xC0;
    for (std::uint64_t limit = 0x800; c >= limit && continuation < 6; limit <<= 5) {
        ++continuation;
        lead = static_cast<std::uint8_t>(0x80 | (lead >> 1));
    }
    out += static_cast<char>(lead | (c >> (6 * continuation)));
    for (int i = continuation - 1; i >= 0; --i)
        out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

// Beyond this the pattern nears SQLite's limit on LIKE patterns: the statement answers.
constexpr std::size_t kLongestFilterBytes = 10'000;

}  // namespace

std::string like_folded(std::string_view text) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        write_character(read_character(text, at), out);
    return out;
}

LikeFilter like_filter(const std::optional<std::string>& text) {
    if (!text)
        return {};
    const auto trimmed = domain::text::trim_white_space(*text);
    if (trimmed.empty())
        return {};
    if (trimmed.find('\0') != std::string_view::npos || trimmed.size() > kLongestFilterBytes)
        return {LikeFilter::Kind::Declined, {}};
    return {LikeFilter::Kind::Contains, like_folded(trimmed)};
}

}  // namespace zuno::store::index
