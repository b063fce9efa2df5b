#pragma once
// The theme document: identity, appearance, radius, density, shadows, artwork accent,
// typography, the 31 colour tokens and the sidebar layout; its reading forms, in which the
// schema 2 keys may be absent; and the contrast finding of a pair of tokens. A `Theme` in memory
// is always complete.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class ThemeAppearance : std::uint8_t { Dark, Light };
enum class ThemeDensity : std::uint8_t { Compact, Comfortable, Spacious };
enum class ArtworkAccent : std::uint8_t { Off, Subtle, Strong };

struct ThemeTypography {
    std::optional<std::string> sans;
    std::optional<std::string> display;
    std::optional<std::string> mono;
    std::uint8_t base_size = 16;  // pixels, 12 to 20
    bool operator==(const ThemeTypography&) const = default;
};

// The 31 colour tokens in their fixed order (background … selection), listed once for both
// forms: the first 25 are always given, the six schema 2 additions (success … selection) have the
// type `Later`.
template <class Later>
struct ColorTokenSet {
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
    Later success;
    Later warning;
    Later info;
    Later overlay;
    Later scrollbar;
    Later selection;
    bool operator==(const ColorTokenSet&) const = default;
};

// The colours of a theme in memory: every token.
using ThemeColors = ColorTokenSet<std::string>;

// The colour table as read: tokens 26 to 31 may be absent.
using RawColors = ColorTokenSet<std::optional<std::string>>;

struct ThemeLayout {
    std::vector<std::string> left_sidebar;
    std::vector<std::string> right_sidebar;
    bool operator==(const ThemeLayout&) const = default;
};

struct Theme {
    std::uint32_t schema_version = 2;
    std::string id;
    std::string name;
    ThemeAppearance appearance = ThemeAppearance::Dark;
    std::string radius = "0.5rem";
    ThemeDensity density = ThemeDensity::Comfortable;
    bool shadows = true;
    ArtworkAccent artwork_accent = ArtworkAccent::Off;
    ThemeTypography typography;
    ThemeColors colors;
    ThemeLayout layout;
    bool operator==(const Theme&) const = default;
};

struct ContrastIssue {
    std::string foreground;  // token key without the dashes ("muted-foreground")
    std::string background;
    double ratio = 0;
    double required = 0;
    bool operator==(const ContrastIssue&) const = default;
};

// A document as read, before the rules over the whole document: the schema 2 keys optional.
struct RawTheme {
    std::uint32_t schema_version = 1;
    std::string id;
    std::string name;
    std::optional<ThemeAppearance> appearance;
    std::string radius;
    std::optional<ThemeDensity> density;
    std::optional<bool> shadows;
    std::optional<ArtworkAccent> artwork_accent;
    std::optional<ThemeTypography> typography;
    RawColors colors;
    ThemeLayout layout;
    bool operator==(const RawTheme&) const = default;
};

struct ThemeColorToken {
    std::string_view name;  // kebab case, as in theme files and CSS: "card-foreground"
    std::string ThemeColors::*member;
};
// The 31 tokens in their fixed order (background … selection).
const std::array<ThemeColorToken, 31>& theme_color_tokens();

// The same 31 tokens of the reading form: the first 25 required, the last six optional.
struct RawColorToken {
    std::string_view name;
    std::string RawColors::*required = nullptr;              // tokens 1 to 25
    std::optional<std::string> RawColors::*later = nullptr;  // tokens 26 to 31
};
const std::array<RawColorToken, 31>& raw_color_tokens();

// Appends the theme as one compact JSON object (the declaration's wire form) to `out`.
void serialize_theme(const Theme& theme, std::string& out);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(ThemeAppearance);
ZUNO_WIRE_CHOICE_CODEC(ThemeDensity);
ZUNO_WIRE_CHOICE_CODEC(ArtworkAccent);
ZUNO_WIRE_RECORD_CODEC(ThemeTypography);
ZUNO_WIRE_RECORD_CODEC(ThemeColors);
ZUNO_WIRE_RECORD_CODEC(ThemeLayout);
ZUNO_WIRE_RECORD_CODEC(Theme);
ZUNO_WIRE_RECORD_CODEC(ContrastIssue);
ZUNO_WIRE_RECORD_CODEC(RawColors);
ZUNO_WIRE_RECORD_CODEC(RawTheme);

}  // namespace zuno::domain::wire
