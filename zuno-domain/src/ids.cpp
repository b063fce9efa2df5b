/*
 * Creates, reads and prints the 16-byte ids behind `EntryId`. `parse` picks the layout from the
 * length of the text, removes any wrapper and leaves the digits to one shared reader. `to_string`
 * writes the hyphenated lower-case form, which `parse` turns back into the same bytes.
 */
#include "zuno/domain/ids.hpp"

#include "zuno/domain/random_bytes.hpp"

namespace zuno::domain {

namespace {

// Gives 0 to 15 for a hex digit of either case and -1 for other characters, which `parse_digits`
// checks before it combines two digits.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads 32 hex digits, with hyphens exactly at the hyphenated positions when `hyphens`.
std::optional<EntryId> parse_digits(std::string_view text, bool hyphens) {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        // Bytes 0 to 3 take eight digits, so the first hyphen is at offset 8; the full grouping is
        // 8-4-4-4-12.
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (pos >= text.size() || text[pos] != '-') {
                return std::nullopt;
            }
            ++pos;
        }
        // Both digits must lie inside the text before either is read.
        if (pos + 2 > text.size()) {
            return std::nullopt;
        }
        int hi = hex_value(text[pos]);
        int lo = hex_value(text[pos + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        // The first digit is the high half: `a7` gives 10 * 16 + 7 = 167.
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    // Leftover characters make the whole text invalid.
    if (pos != text.size()) {
        return std::nullopt;
    }
    return EntryId(bytes);
}

}  // namespace

EntryId EntryId::generate() {
    std::array<std::uint8_t, 16> bytes{};
    fill_random_bytes(bytes);
    // The mask keeps the random low four bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return EntryId(bytes);
}

std::optional<EntryId> EntryId::parse(std::string_view text) {
    constexpr std::string_view kUrn = "urn:uuid:";
    if (text.size() == 32) {
        return parse_digits(text, false);
    }
    if (text.size() == 36) {
        return parse_digits(text, true);
    }
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        return parse_digits(text.substr(1, 36), true);
    }
    // The prefix has 9 characters, so this form is 45 long.
    if (text.size() == kUrn.size() + 36 && text.starts_with(kUrn)) {
        return parse_digits(text.substr(kUrn.size()), true);
    }
    return std::nullopt;
}

std::string EntryId::to_string() const {
    // Filled in place: a queue snapshot writes one per entry.
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string out(36, '-');
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        // The string starts out full of hyphens, so stepping over a position leaves one there.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            ++pos;
        }
        out[pos++] = kDigits[bytes_[i] >> 4];
        out[pos++] = kDigits[bytes_[i] & 0x0F];
    }
    return out;
}

}  // namespace zuno::domain
