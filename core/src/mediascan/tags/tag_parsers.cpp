/*
 * Parses single tag texts into checked values, independently of any tag structure. Each parser
 * trims white space, tests length, characters or range, and answers nullopt (or false for the
 * compilation flag) instead of reporting an error. The numeric ones share parse_decimal and a
 * range check, so they accept the same spellings.
 */
#include "zuno/core/mediascan/tags/tag_parsers.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::mediascan::tags {
namespace {

namespace text = domain::text;

constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// Knows lowercase letters only, so parse_mbid has to lowercase its text first.
constexpr bool is_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f');
}

constexpr bool is_ascii_alnum(char c) {
    return is_ascii_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Both bounds are inclusive. The isfinite test is needed because from_chars accepts "nan" and
// "inf", and a NaN would slip through both comparisons.
std::optional<double> finite_within(std::string_view trimmed, double low, double high) {
    const auto value = parse_decimal(trimmed);
    if (!value || !std::isfinite(*value) || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    // from_chars takes no leading "+"; a second sign after it stays refused.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, so "120 bpm" is refused rather than read as 120.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Checks characters, not the calendar: up to 32 bytes, a digit in front, then digits and the
// allowed signs. "2021-03" is returned as it stands, and "March 2021" is refused.
std::optional<std::string> parse_tag_date(std::string_view value) {
    const std::string_view trimmed = text::trim_white_space(value);
    if (trimmed.empty() || trimmed.size() > 32 || !is_ascii_digit(trimmed.front())) {
        return std::nullopt;
    }
    constexpr std::string_view kAllowed = " -./:TZ";
    const bool allowed = std::all_of(trimmed.begin(), trimmed.end(), [&](char c) {
        return is_ascii_digit(c) || kAllowed.find(c) != std::string_view::npos;
    });
    if (!allowed) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

std::optional<std::string> parse_mbid(std::string_view value) {
    // Measured before trimming, which bounds the lowercase copy; surrounding blanks count towards
    // the 64.
    if (value.size() > 64) {
        return std::nullopt;
    }
    const std::string id = text::ascii_lowercase(text::trim_white_space(value));
    constexpr std::array<std::size_t, 5> kGroups = {8, 4, 4, 4, 12};
    std::size_t at = 0;
    // The groups end at offsets 8, 13, 18, 23 and 36, so an accepted id has exactly 36 characters.
    for (std::size_t group = 0; group < kGroups.size(); ++group) {
        const std::size_t end = at + kGroups[group];
        if (end > id.size()) {
            return std::nullopt;
        }
        for (std::size_t i = at; i < end; ++i) {
            if (!is_hex_digit(id[i])) {
                return std::nullopt;
            }
        }
        const bool last = group + 1 == kGroups.size();
        // The last group has to end the text, and every other one has to be followed by a dash.
        // The size test comes first, so that id[end] is not read past the end.
        if (last ? end != id.size() : (end >= id.size() || id[end] != '-')) {
            return std::nullopt;
        }
        // Steps over the dash to the start of the next group.
        at = end + 1;
    }
    return id;
}

std::optional<double> parse_replaygain_gain(std::string_view value) {
    std::string_view trimmed = text::trim_white_space(value);
    if (trimmed.size() >= 2 &&
        (trimmed.ends_with("dB") || trimmed.ends_with("db") || trimmed.ends_with("DB"))) {
        // The second trim removes the blank before the unit: "-6.5 dB" becomes "-6.5 " and then
        // "-6.5".
        trimmed = text::trim_white_space(trimmed.substr(0, trimmed.size() - 2));
    }
    return finite_within(trimmed, -100.0, 100.0);
}

std::optional<double> parse_replaygain_peak(std::string_view value) {
    return finite_within(text::trim_white_space(value), 0.0, 100.0);
}

std::optional<double> parse_bpm(std::string_view value) {
    return finite_within(text::trim_white_space(value), 1.0, 1000.0);
}

// Dashes are dropped and letters raised before the length is tested: "us-abc-12-34567" becomes
// "USABC1234567", which has the required 12 characters. The limit of 32 applies to the text with
// its dashes.
std::optional<std::string> parse_isrc(std::string_view value) {
    const std::string_view trimmed = text::trim_white_space(value);
    if (trimmed.empty() || trimmed.size() > 32) {
        return std::nullopt;
    }
    std::string code;
    for (const char c : trimmed) {
        if (c != '-') {
            code.push_back(text::ascii_upper(c));
        }
    }
    if (code.size() != 12 || !std::all_of(code.begin(), code.end(), is_ascii_alnum)) {
        return std::nullopt;
    }
    return code;
}

// Only "1", "yes" and "true" in any ASCII case count as set; another number such as "2" means
// false.
bool parse_compilation(std::string_view value) {
    const std::string_view trimmed = text::trim_white_space(value);
    if (trimmed.empty() || trimmed.size() > 8) {
        return false;
    }
    const std::string lower = text::ascii_lowercase(trimmed);
    return lower == "1" || lower == "yes" || lower == "true";
}

}  // namespace zuno::core::mediascan::tags
