/*
 * Parses hex colours, fills in the optional theme colours and measures contrast between token
 * pairs. Parsing never fails: odd digits and missing places count as 0, so checking the text is
 * left to the callers' side. Completion derives the absent tokens from the light flag, the border
 * and the primary colour. The contrast check looks tokens up by CSS name, lays each foreground
 * over its background and compares relative luminances.
 */
#include "zuno/domain/theme/theme_colors.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace zuno::domain {
namespace {

std::uint8_t digit_value(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    // Not a hex digit: counted as 0 rather than reported.
    return 0;
}

// One component, 0 to 1, made linear.
double linear(double c) {
    // The sRGB curve: a straight line near black, a power above it. Both parts map 0 to 1 onto 0
    // to 1.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Components 0 to 1.
double luminance_of(double red, double green, double blue) {
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

// High digit first, in lower case: 77 is appended as "4d".
void append_hex_byte(std::string& out, std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[value >> 4];
    out += kDigits[value & 0x0F];
}

std::string hex_text(Rgba colour, bool with_alpha) {
    std::string out = "#";
    append_hex_byte(out, colour.red);
    append_hex_byte(out, colour.green);
    append_hex_byte(out, colour.blue);
    if (with_alpha)
        append_hex_byte(out, colour.alpha);
    return out;
}

struct ContrastPair {
    std::string_view foreground;  // CSS property names
    std::string_view background;
    double required;
};

// A pair is checked in the direction written, because the foreground is the one that gets blended.
// Each name must equal a token's name once its two dashes are gone, since the check passes over a
// pair whose token is not found.
constexpr std::array<ContrastPair, 20> kContrastPairs{{
    {"--foreground", "--background", 4.5},
    {"--card-foreground", "--card", 4.5},
    {"--popover-foreground", "--popover", 4.5},
    {"--primary-foreground", "--primary", 4.5},
    {"--secondary-foreground", "--secondary", 4.5},
    {"--destructive-foreground", "--destructive", 4.5},
    {"--muted-foreground", "--muted", 4.5},
    {"--muted-foreground", "--background", 4.5},
    {"--muted-foreground", "--card", 4.5},
    {"--muted-foreground", "--secondary", 4.5},
    {"--muted-foreground", "--sidebar", 4.5},
    {"--accent-foreground", "--accent", 4.5},
    {"--sidebar-foreground", "--sidebar", 4.5},
    {"--sidebar-foreground", "--sidebar-accent", 4.5},
    {"--player-foreground", "--player", 4.5},
    {"--success", "--background", 3.0},
    {"--warning", "--background", 3.0},
    {"--info", "--background", 3.0},
    {"--input", "--background", 3.0},
    {"--ring", "--background", 3.0},
}};

// The token text behind a CSS property name, or nothing when the name is no token's.
std::optional<std::string_view> token_by_property(const ThemeColors& colors,
                                                  std::string_view property) {
    if (!property.starts_with("--"))
        return std::nullopt;
    property.remove_prefix(2);
    for (const auto& token : theme_color_tokens()) {
        // Token names carry no dashes in front, hence the prefix removed above. The result is a
        // view into `colors`.
        if (token.name == property)
            return colors.*token.member;
    }
    return std::nullopt;
}

}  // namespace

Rgba parse_hex_color(std::string_view text) {
    while (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    const std::size_t n = text.size();
    // Places past the end read as 0, so short text needs no check of its own: "ab" gives red 171,
    // green 0, blue 0 and alpha 255.
    auto digit = [&](std::size_t i) -> std::uint8_t { return i < n ? digit_value(text[i]) : 0; };
    auto pair = [&](std::size_t i) {
        return static_cast<std::uint8_t>(digit(i) * 16 + digit(i + 1));
    };
    if (n == 3 || n == 4) {
        // Times 17 repeats the digit: f gives 255 and 8 gives 136, which is 0x88.
        auto doubled = [&](std::size_t i) { return static_cast<std::uint8_t>(digit(i) * 17); };
        return {doubled(0), doubled(1), doubled(2),
                n == 4 ? doubled(3) : static_cast<std::uint8_t>(255)};
    }
    // Alpha is read at exactly 8 digits; at other lengths the colour is opaque.
    return {pair(0), pair(2), pair(4), n == 8 ? pair(6) : static_cast<std::uint8_t>(255)};
}

double relative_luminance(Rgba colour) {
    return luminance_of(colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

bool is_light_color(std::string_view text) {
    return relative_luminance(parse_hex_color(text)) >= 0.179;
}

ThemeColors complete_theme_colors(const RawColors& raw, bool light) {
    ThemeColors colors;
    // The first 25 tokens are the required ones, so `required` is not null here. The loop relies
    // on that and on both tables having the same order; a new required token must go before the
    // later ones, and this count must grow with it.
    for (std::size_t i = 0; i < 25; ++i) {
        const auto& raw_token = raw_color_tokens()[i];
        colors.*theme_color_tokens()[i].member = raw.*raw_token.required;
    }
    colors.success = raw.success.value_or(light ? "#15803d" : "#22c55e");
    colors.warning = raw.warning.value_or(light ? "#a15507" : "#f59e0b");
    colors.info = raw.info.value_or(light ? "#1d4ed8" : "#3b82f6");
    colors.overlay = raw.overlay.value_or("#00000099");
    // The border is required, so this fallback always has a colour to take.
    colors.scrollbar = raw.scrollbar.value_or(raw.border);
    if (raw.selection) {
        colors.selection = *raw.selection;
    } else {
        Rgba primary = parse_hex_color(raw.primary);
        // Replaces whatever alpha the primary had with 77 of 255, about 30 percent: "#1d4ed8"
        // gives the selection "#1d4ed84d".
        primary.alpha = 0x4d;
        colors.selection = hex_text(primary, true);
    }
    return colors;
}

// Issues come in the order of kContrastPairs, and an empty result means no pair that was compared
// fell short.
std::vector<ContrastIssue> theme_contrast_issues(const Theme& theme) {
    std::vector<ContrastIssue> issues;
    for (const auto& pair : kContrastPairs) {
        auto fg_text = token_by_property(theme.colors, pair.foreground);
        auto bg_text = token_by_property(theme.colors, pair.background);
        if (!fg_text || !bg_text)
            continue;
        const Rgba fg = parse_hex_color(*fg_text);
        const Rgba bg = parse_hex_color(*bg_text);
        const double a = fg.alpha / 255.0;
        // Mixes the 0 to 255 components before they are made linear, and scales the result to 0 to
        // 1. Black with alpha 128 over white gives about 0.498. The background counts as opaque,
        // whatever its alpha.
        auto blend = [a](std::uint8_t f, std::uint8_t b) { return ((1 - a) * b + a * f) / 255.0; };
        const double blended =
            luminance_of(blend(fg.red, bg.red), blend(fg.green, bg.green), blend(fg.blue, bg.blue));
        const double background = relative_luminance(bg);
        // Lighter over darker, so the ratio is at least 1 whichever colour is the foreground. The
        // 0.05 keeps the divisor above zero; white on black gives 1.05 / 0.05 = 21.
        const double ratio =
            (std::max(blended, background) + 0.05) / (std::min(blended, background) + 0.05);
        // A ratio exactly at the requirement passes.
        if (pair.required > ratio) {
            issues.push_back({std::string(pair.foreground.substr(2)),
                              std::string(pair.background.substr(2)), ratio, pair.required});
        }
    }
    return issues;
}

}  // namespace zuno::domain
