#pragma once
// The theme fields the window and its bootstrap script read: the 31 colour tokens, the radius,
// the appearance, the shadows switch and the typography; and the colour parser.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::domain {

enum class ThemeAppearance : std::uint8_t { Dark, Light };

struct ThemeColors {
    std::string background;
    std::string foreground;
    std::string card;
    std::string card_foreground;
    std::string popover;
    std::string popover_foreground;
    std::string primary;
    std::string primary_foreground;
    std::string secondary;
    std::string secondary_foreground;
    std::string destructive;
    std::string destructive_foreground;
    std::string muted;
    std::string muted_foreground;
    std::string accent;
    std::string accent_foreground;
    std::string border;
    std::string input;
    std::string ring;
    std::string sidebar;
    std::string sidebar_foreground;
    std::string sidebar_accent;
    std::string sidebar_border;
    std::string player;
    std::string player_foreground;
    std::string success;
    std::string warning;
    std::string info;
    std::string overlay;
    std::string scrollbar;
    std::string selection;
    bool operator==(const ThemeColors&) const = default;
};

struct ThemeColorToken {
    std::string_view name;  // kebab case, as in theme files and CSS: "card-foreground"
    std::string ThemeColors::*member;
};
// The 31 tokens in their fixed order (background … selection).
const std::array<ThemeColorToken, 31>& theme_color_tokens();

struct ThemeTypography {
    std::optional<std::string> sans;
    std::optional<std::string> display;
    std::optional<std::string> mono;
    std::uint8_t base_size = 16;  // pixels, 12 to 20
    bool operator==(const ThemeTypography&) const = default;
};

struct Theme {
    ThemeColors colors;
    std::string radius = "0.5rem";
    ThemeAppearance appearance = ThemeAppearance::Dark;
    bool shadows = true;
    ThemeTypography typography;
    bool operator==(const Theme&) const = default;
};

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    bool operator==(const Rgba&) const = default;
};

// "#" and 3, 4, 6 or 8 hexadecimal digits (short forms double each digit); a missing alpha is
// 255. Never fails: callers pass colours the theme check accepted (anything else reads as
// opaque black).
Rgba parse_hex_color(std::string_view text);

}  // namespace zuno::domain
