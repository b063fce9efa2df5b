#pragma once
// The colour arithmetic of themes: a colour text as four components, whether a colour is light,
// the six later tokens completed from defaults, and the contrast of fixed pairs of tokens.
#include <cstdint>
#include <string_view>
#include <vector>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::domain {

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    bool operator==(const Rgba&) const = default;
};

// Never fails. Every leading "#" is skipped; 3 or 4 digits are the short form (each digit times
// 17), any other count the long form (pairs). A byte that is no hex digit counts as 0, a digit
// missing from a pair as 0, and alpha is read only from exactly eight digits (else 255).
Rgba parse_hex_color(std::string_view text);

// The WCAG relative luminance of the colour's red, green and blue (alpha ignored).
double relative_luminance(Rgba colour);

// Light when the relative luminance is at least 0.179.
bool is_light_color(std::string_view text);

// Tokens 1 to 25 and every later token present are taken over unchanged; each absent later token
// gets the default of the appearance (`scrollbar` the border, `selection` the primary with alpha
// 4d).
ThemeColors complete_theme_colors(const RawColors& raw, bool light);

// Every pair of the fixed table whose ratio is below its target, in table order.
std::vector<ContrastIssue> theme_contrast_issues(const Theme& theme);

}  // namespace zuno::domain
