#include <gtest/gtest.h>

#include <set>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::domain {
namespace {

TEST(ParseHexColor, ShortAndLongFormsWithAndWithoutAlpha) {
    struct Case {
        const char* reason;
        const char* text;
        Rgba expected;
    };
    const Case cases[] = {
        {"six digits are opaque", "#161417", {0x16, 0x14, 0x17, 255}},
        {"eight digits carry alpha", "#00000099", {0, 0, 0, 0x99}},
        {"three digits double each digit", "#f0a", {0xff, 0x00, 0xaa, 255}},
        {"four digits double alpha too", "#f0a8", {0xff, 0x00, 0xaa, 0x88}},
        {"upper-case digits", "#ABCDEF", {0xab, 0xcd, 0xef, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_hex_color(c.text), c.expected) << c.reason;
    }
}

// Each token writes its own member: a colour written through every token under its own name
// reads back under that name from the member of the same name.
TEST(ThemeColorTokens, ThirtyOneTokensEachReachingItsOwnColour) {
    ThemeColors colors;
    std::set<std::string_view> names;
    for (const auto& token : theme_color_tokens()) {
        colors.*token.member = std::string(token.name);
        names.insert(token.name);
    }
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(theme_color_tokens().front().name, "background");
    EXPECT_EQ(theme_color_tokens().back().name, "selection");
    const std::pair<const std::string*, const char*> samples[] = {
        {&colors.background, "background"},
        {&colors.card_foreground, "card-foreground"},
        {&colors.destructive_foreground, "destructive-foreground"},
        {&colors.sidebar_border, "sidebar-border"},
        {&colors.player, "player"},
        {&colors.player_foreground, "player-foreground"},
        {&colors.selection, "selection"},
    };
    for (auto [member, name] : samples) {
        EXPECT_EQ(*member, name);
    }
}

}  // namespace
}  // namespace zuno::domain
