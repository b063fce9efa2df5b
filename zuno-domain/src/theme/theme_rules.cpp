/*
 * Holds the rules that single theme values must meet, and turns a theme as read into a complete
 * one. The validators take text and return either nothing, a normalised copy or a ThemeValueError,
 * which theme_issue_text turns into a message. check_panel_list builds on the panel id rule and
 * returns such a message itself. theme_from_raw looks only at the rules that span the document,
 * namely the version and the defaults, and does not run the validators, so single values have to
 * be checked before it is called.
 */
#include "zuno/domain/theme/theme_rules.hpp"

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/theme/theme_colors.hpp"

namespace zuno::domain {
namespace {

constexpr std::string_view kExpectedLength = "expected a number and rem, em or px";

// The label says which kind of value failed and the reason why: "id" and "empty" are later shown
// as "invalid theme id: empty".
std::unexpected<ThemeValueError> refuse(std::string_view label, std::string_view reason) {
    return std::unexpected(ThemeValueError{label, reason});
}

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_lower_ascii(char c) {
    return c >= 'a' && c <= 'z';
}

bool is_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Empty text counts as no number, which is what makes parse_css_length refuse ".5rem" and "1.rem".
bool all_digits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (!is_ascii_digit(c))
            return false;
    }
    return true;
}

// The number of a length: 0 to 64 with any number of leading zeros and an optional fraction.
bool within_length_range(std::string_view whole, std::string_view fraction) {
    // One digit is kept, so "007" becomes "7" and "000" becomes "0". `whole` must hold at least
    // one digit, which the caller has checked.
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    // Three digits without a leading zero mean 100 or more. Stopping here also keeps the
    // arithmetic below to two digits, whatever the input length.
    if (whole.size() > 2)
        return false;
    const int value = whole.size() == 2 ? (whole[0] - '0') * 10 + (whole[1] - '0') : whole[0] - '0';
    if (value < 64)
        return true;
    if (value > 64)
        return false;
    // At exactly 64 the fraction may hold only zeros: "64.00" passes and "64.01" does not. No
    // fraction at all passes too.
    return fraction.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace

// Appends to `out` and leaves what it already holds.
void theme_issue_display(const ThemeValueError& error, std::string& out) {
    out += "invalid theme ";
    out += error.label;
    out += ": ";
    out += error.reason;
}

std::string theme_issue_text(const ThemeValueError& error) {
    std::string out;
    theme_issue_display(error, out);
    return out;
}

std::expected<void, ThemeValueError> validate_theme_id(std::string_view id) {
    if (id.empty())
        return refuse("id", "empty");
    // Bytes equal characters for an id that passes, since the loop below admits only ASCII.
    if (id.size() > 64)
        return refuse("id", "too long");
    // Only a leading dash is refused; "a-" and "a--b" are valid ids.
    if (id.front() == '-')
        return refuse("id", "starts with a dash");
    for (char c : id) {
        if (!is_lower_ascii(c) && !is_ascii_digit(c) && c != '-')
            return refuse("id", "only a-z, 0-9 and - are allowed");
    }
    return {};
}

bool is_theme_id(std::string_view id) {
    return validate_theme_id(id).has_value();
}

// Returns the trimmed name, so callers must store the result and not their input.
std::expected<std::string, ThemeValueError> validate_theme_name(std::string_view name) {
    const std::string_view trimmed = text::trim_white_space(name);
    if (trimmed.empty())
        return refuse("name", "empty");
    // The limit counts code points after trimming, so 64 two-byte letters fit although they take
    // 128 bytes.
    if (text::count_code_points(trimmed) > 64)
        return refuse("name", "too long");
    for (std::size_t pos = 0; pos < trimmed.size();) {
        const auto step = text::read_code_point(trimmed, pos);
        if (text::is_theme_text_invisible_char(step.code_point))
            return refuse("name", "control or invisible formatting characters");
        // Moving on by the decoded length keeps `pos` at the start of a character.
        pos += step.length;
    }
    return std::string(trimmed);
}

std::expected<void, ThemeValueError> parse_css_length(std::string_view text) {
    // The 16 bytes include the unit, which also limits how many leading zeros and decimals can be
    // written.
    if (text.empty() || text.size() > 16)
        return refuse("length", kExpectedLength);
    std::string_view number;
    // "rem" has to be tested before "em", because "1rem" ends with both; cut as "em" it would
    // leave "1r" and be refused.
    if (text.size() >= 3 && text.ends_with("rem")) {
        number = text.substr(0, text.size() - 3);
    } else if (text.ends_with("em") || text.ends_with("px")) {
        number = text.substr(0, text.size() - 2);
    } else {
        return refuse("length", kExpectedLength);
    }
    // Without a dot, `find` gives npos and `substr` takes the whole number. With two dots the
    // second lands in the fraction and fails the digit test, as in "1.2.3px".
    const auto dot = number.find('.');
    const std::string_view whole = number.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : number.substr(dot + 1);
    // Digits alone are allowed, so signs, spaces and exponents are refused, and a bare "px" fails
    // on its empty number.
    if (!all_digits(whole) || (dot != std::string_view::npos && !all_digits(fraction)))
        return refuse("length", kExpectedLength);
    if (!within_length_range(whole, fraction))
        return refuse("length", "out of range");
    return {};
}

std::expected<void, ThemeValueError> validate_font_family(std::string_view family) {
    const std::size_t count = text::count_code_points(family);
    // The zero case must leave before `front` and `back` are called below, which need text that is
    // not empty.
    if (count == 0 || count > 64)
        return refuse("font", "expected 1 to 64 characters");
    if (family.front() == ' ' || family.back() == ' ')
        return refuse("font", "space at either end");
    for (std::size_t pos = 0; pos < family.size();) {
        const auto step = text::read_code_point(family, pos);
        const char32_t c = step.code_point;
        // Malformed bytes are refused outright, whatever code point the decoder gives for them.
        const bool allowed =
            step.well_formed && (c == ' ' || c == '_' || c == '-' || text::is_alphanumeric(c));
        if (!allowed)
            return refuse("font", "only letters, digits, spaces, _ and - are allowed");
        pos += step.length;
    }
    return {};
}

std::expected<void, ThemeValueError> validate_panel_id(std::string_view id) {
    if (id.empty())
        return refuse("panel", "empty");
    if (id.size() > 32)
        return refuse("panel", "too long");
    constexpr std::string_view kCharacters = "only a-z, 0-9, - and _ are allowed";
    // An id starts with a letter: "a2" is accepted, "2a" and "_a" are not.
    if (!is_lower_ascii(id.front()))
        return refuse("panel", kCharacters);
    for (char c : id) {
        if (!is_lower_ascii(c) && !is_ascii_digit(c) && c != '-' && c != '_')
            return refuse("panel", kCharacters);
    }
    return {};
}

std::expected<std::string, ThemeValueError> validate_hex_color(std::string_view text) {
    // The sizes are the hash plus 3, 4, 6 or 8 digits.
    const bool length_ok =
        text.size() == 4 || text.size() == 5 || text.size() == 7 || text.size() == 9;
    if (!length_ok || text.front() != '#')
        return refuse("color", "not a hex color");
    std::string lowered(text);
    // Starts after the hash and lowercases in place through the reference, so "#FFaa00" comes back
    // as "#ffaa00". Short forms are not expanded.
    for (std::size_t i = 1; i < lowered.size(); ++i) {
        char& c = lowered[i];
        if (!is_hex_digit(c))
            return refuse("color", "not a hex color");
        c = text::ascii_lower(c);
    }
    return lowered;
}

std::expected<std::uint8_t, std::string_view> check_base_size(std::uint8_t size) {
    if (size < 12 || size > 20)
        return std::unexpected(kBaseSizeMessage);
    return size;
}

std::expected<void, std::string> check_panel_list(const std::vector<std::string>& panels) {
    // Ids come before the count: a list of 17 with a bad id reports the id. An empty list passes.
    for (const auto& panel : panels) {
        if (auto checked = validate_panel_id(panel); !checked)
            return std::unexpected(theme_issue_text(checked.error()));
    }
    if (panels.size() > 16)
        return std::unexpected(std::string(kTooManyPanelsMessage));
    return {};
}

std::expected<Theme, std::string_view> theme_from_raw(RawTheme raw) {
    if (raw.schema_version != 1 && raw.schema_version != 2)
        return std::unexpected(kUnsupportedVersionMessage);
    // These tests ask whether a key was present, not what it holds, so `shadows` set to false
    // still makes a version 1 theme fail.
    if (raw.schema_version == 1) {
        const RawColors& c = raw.colors;
        const bool has_later_key = raw.appearance || raw.density || raw.shadows ||
                                   raw.artwork_accent || raw.typography || c.success || c.warning ||
                                   c.info || c.overlay || c.scrollbar || c.selection;
        if (has_later_key)
            return std::unexpected(kNeedsVersion2Message);
    }
    Theme theme;
    theme.schema_version = 2;
    theme.id = std::move(raw.id);
    theme.name = std::move(raw.name);
    // An explicit appearance wins; the background decides only when there is none.
    theme.appearance = raw.appearance.value_or(
        is_light_color(raw.colors.background) ? ThemeAppearance::Light : ThemeAppearance::Dark);
    theme.radius = std::move(raw.radius);
    theme.density = raw.density.value_or(ThemeDensity::Comfortable);
    theme.shadows = raw.shadows.value_or(true);
    theme.artwork_accent = raw.artwork_accent.value_or(ArtworkAccent::Off);
    theme.typography = raw.typography.value_or(ThemeTypography{});
    // Must come after the appearance is settled, since the missing colors are filled in for a
    // light or a dark theme.
    theme.colors = complete_theme_colors(raw.colors, theme.appearance == ThemeAppearance::Light);
    theme.layout = std::move(raw.layout);
    return theme;
}

}  // namespace zuno::domain
