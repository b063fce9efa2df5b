/*
 * Checks the shape of MusicBrainz ids and brings them to one lower-case spelling, so that equal
 * ids compare equal as text. All the entry points share one shape test and differ in whether they
 * trim white space, change case or only filter.
 */
#include "zuno/online/text/mbid.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::online {
namespace {

constexpr std::size_t kMbidLength = 36;

constexpr bool is_hex_digit(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string lower_ascii_mbid(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

bool has_mbid_shape(std::string_view text) noexcept {
    if (text.size() != kMbidLength) {
        return false;
    }
    for (std::size_t i = 0; i < kMbidLength; ++i) {
        // The hyphens split the 36 characters into groups of 8, 4, 4, 4 and 12 hex digits; a
        // hyphen anywhere else fails the digit test.
        const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen_place ? text[i] != '-' : !is_hex_digit(text[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> normalize_mbid(std::string_view text) {
    const std::string_view trimmed = domain::text::trim_white_space(text);
    if (!has_mbid_shape(trimmed)) {
        return std::nullopt;
    }
    return lower_ascii_mbid(std::string(trimmed));
}

// Unlike normalize_mbid this does not trim, so an id with a blank at either end is refused.
std::optional<std::string> wire_mbid(std::optional<std::string> text) {
    if (!text || !has_mbid_shape(*text)) {
        return std::nullopt;
    }
    return lower_ascii_mbid(std::move(*text));
}

bool is_mbid(std::string_view text) noexcept {
    return has_mbid_shape(text);
}

std::optional<std::string> keep_if_mbid(std::optional<std::string> text) {
    if (!text || !has_mbid_shape(*text)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace zuno::online
