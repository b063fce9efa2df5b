/*
 * Checks the path of a theme's colours from text to use: parsing hex forms, judging light or dark,
 * filling in tokens that were not given and measuring contrast between token pairs. The helpers
 * fill whole themes through the token tables' member pointers, so each test sets one colour
 * everywhere and then changes just the tokens it is about. The last test guards those tables, on
 * which the helpers depend.
 */
#include <gtest/gtest.h>

#include <set>

#include "zuno/domain/theme/theme_colors.hpp"

namespace zuno::domain {
namespace {

TEST(ParseHexColor, FormsAlphaAndTheLenientRuleForRefusedTexts) {
    struct Case {
        const char* reason;
        const char* text;
        Rgba expected;
    };
    // Parsing never fails; refused texts still give a colour. Short digits are doubled, so an
    // alpha of 8 becomes 0x88, which is 136, and a missing alpha means 255.
    const Case cases[] = {
        {"short white", "#fff", {255, 255, 255, 255}},
        {"short white with alpha", "#ffff", {255, 255, 255, 255}},
        {"long white", "#ffffff", {255, 255, 255, 255}},
        {"alpha 0 from eight digits", "#ffffff00", {255, 255, 255, 0}},
        {"short alpha doubles", "#0008", {0, 0, 0, 136}},
        {"eight digits in pairs", "#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"upper-case digits", "#ABCDEF", {0xab, 0xcd, 0xef, 255}},
        {"every leading # is skipped", "##abc", {0xaa, 0xbb, 0xcc, 255}},
        {"five digits: blue is the fifth times 16", "#12345", {0x12, 0x34, 0x50, 255}},
        {"seven digits: no alpha", "#1234567", {0x12, 0x34, 0x56, 255}},
        {"a non-digit counts as 0", "#g0g0g0", {0x00, 0x00, 0x00, 255}},
        {"nothing left is opaque black", "#", {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_hex_color(c.text), c.expected) << c.reason;
    }
}

TEST(IsLightColor, ThresholdBetween0x75And0x76AndAlphaIgnored) {
    struct Case {
        const char* text;
        bool light;
    };
    // The channels do not weigh the same: full red counts as light, full blue as dark.
    const Case cases[] = {{"#ffffff", true},  {"#000000", false},  {"#767676", true},
                          {"#757575", false}, {"#ff0000", true},   {"#0000ff", false},
                          {"#fff", true},     {"#ffffff00", true}, {"#161417", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(is_light_color(c.text), c.light) << c.text;
    }
}

RawColors raw_colors(std::string_view all) {
    RawColors raw;
    for (const auto& token : raw_color_tokens()) {
        // Optional tokens have a null member pointer, which must not be dereferenced. They stay
        // unset here, and that is what makes complete_theme_colors supply its defaults.
        if (token.required != nullptr)
            raw.*token.required = std::string(all);
    }
    return raw;
}

TEST(CompleteThemeColors, DefaultsByAppearanceAndFromBorderAndPrimary) {
    auto raw = raw_colors("#123456");
    // Border and primary get their own values after the fill, because the scrollbar and selection
    // defaults are derived from them.
    raw.border = "#abc";
    raw.primary = "#f0a";
    const auto light = complete_theme_colors(raw, true);
    EXPECT_EQ(light.success, "#15803d");
    EXPECT_EQ(light.warning, "#a15507");
    EXPECT_EQ(light.info, "#1d4ed8");
    EXPECT_EQ(light.overlay, "#00000099");
    EXPECT_EQ(light.scrollbar, "#abc") << "the border text unchanged";
    EXPECT_EQ(light.selection, "#ff00aa4d") << "a short primary comes out long, alpha 4d";
    const auto dark = complete_theme_colors(raw, false);
    EXPECT_EQ(dark.success, "#22c55e");
    EXPECT_EQ(dark.warning, "#f59e0b");
    EXPECT_EQ(dark.info, "#3b82f6");
    EXPECT_EQ(dark.overlay, "#00000099");
    EXPECT_EQ(dark.background, "#123456") << "required tokens taken over";

    // Appending 4d to this text would give ten digits, so the first six have to be taken before
    // the new alpha is added.
    raw.primary = "#ff00aa80";
    EXPECT_EQ(complete_theme_colors(raw, false).selection, "#ff00aa4d")
        << "the primary's own alpha is dropped";
    raw.selection = "#ABC";
    const auto given = complete_theme_colors(raw, false);
    EXPECT_EQ(given.selection, "#ABC") << "a given later token is kept as it is";
    EXPECT_EQ(given.success, "#22c55e");
}

Theme theme_with(std::string_view all) {
    Theme theme;
    for (const auto& token : theme_color_tokens())
        theme.colors.*token.member = std::string(all);
    return theme;
}

TEST(ThemeContrastIssues, PairsInTableOrderWithExactRatios) {
    // Starts with black on black and then turns the text-like tokens white, which leaves the
    // surfaces black. The ratio is then (1 + 0.05) / (0 + 0.05) = 21, and no pair is reported.
    auto readable = theme_with("#000000");
    for (std::string ThemeColors::*fg :
         {&ThemeColors::foreground, &ThemeColors::card_foreground, &ThemeColors::popover_foreground,
          &ThemeColors::primary_foreground, &ThemeColors::secondary_foreground,
          &ThemeColors::destructive_foreground, &ThemeColors::muted_foreground,
          &ThemeColors::accent_foreground, &ThemeColors::sidebar_foreground,
          &ThemeColors::player_foreground, &ThemeColors::success, &ThemeColors::warning,
          &ThemeColors::info, &ThemeColors::input, &ThemeColors::ring})
        readable.colors.*fg = "#ffffff";
    EXPECT_TRUE(theme_contrast_issues(readable).empty()) << "white on black: ratio 21";

    // Each case changes a copy of the readable theme, so the issues found come from that one
    // token.
    auto same = readable;
    same.colors.foreground = "#000000";
    auto issues = theme_contrast_issues(same);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0], (ContrastIssue{"foreground", "background", 1.0, 4.5})) << "pair 1";

    auto muted = readable;
    muted.colors.muted_foreground = "#000000";
    issues = theme_contrast_issues(muted);
    // The size must be asserted before the loop, which indexes five entries.
    ASSERT_EQ(issues.size(), 5u) << "pairs 7 to 11";
    const char* surfaces[] = {"muted", "background", "card", "secondary", "sidebar"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(issues[i].foreground, "muted-foreground");
        EXPECT_EQ(issues[i].background, surfaces[i]);
    }

    // White with alpha 0 laid over black is black, so the ratio falls from 21 to 1.
    auto transparent = readable;
    transparent.colors.foreground = "#ffffff00";
    issues = theme_contrast_issues(transparent);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_DOUBLE_EQ(issues[0].ratio, 1.0) << "alpha 0 measures as the background itself";
}

// The status colours need 3.0 against the background. Byte greys cannot reach 3.0 exactly, so
// the boundary is the first grey at or above it: it passes, the one below it fails.
TEST(ThemeContrastIssues, StatusColourPassesFromTheFirstGreyAtTheTarget) {
    auto theme = theme_with("#ffffff");
    theme.colors.background = "#000000";
    auto grey = [](int level) {
        char text[32];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", level, level, level);
        return std::string(text);
    };
    int first = 0;
    // The background is black with luminance 0, hence the divisor 0.05. The loop ends at the first
    // grey whose luminance reaches about 0.1, as (0.1 + 0.05) / 0.05 = 3.
    while ((relative_luminance(parse_hex_color(grey(first))) + 0.05) / 0.05 < 3.0)
        ++first;
    // Overwrites the shared theme's success colour on each call. The issues are filtered by name
    // because other pairs, such as muted-foreground on muted, are white on white here and fail as
    // well.
    auto success_fails = [&](int level) {
        theme.colors.success = grey(level);
        for (const auto& issue : theme_contrast_issues(theme)) {
            if (issue.foreground == "success") {
                EXPECT_EQ(issue.required, 3.0);
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(success_fails(first)) << grey(first);
    EXPECT_TRUE(success_fails(first - 1)) << grey(first - 1);
}

TEST(ThemeColorTokens, ThirtyOneTokensEachReachingItsOwnColour) {
    ThemeColors colors;
    std::set<std::string_view> names;
    for (const auto& token : theme_color_tokens()) {
        // Each token writes its own name through its member pointer. If two tokens shared a
        // member, the later name would replace the earlier one.
        colors.*token.member = std::string(token.name);
        names.insert(token.name);
    }
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(colors.card_foreground, "card-foreground");
    EXPECT_EQ(colors.player_foreground, "player-foreground");
    EXPECT_EQ(colors.selection, "selection");
    // Both tables must keep the same order, with the 25 required tokens first. The last six are
    // the ones complete_theme_colors can fill in: success, warning, info, overlay, scrollbar and
    // selection.
    for (std::size_t i = 0; i < 31; ++i) {
        EXPECT_EQ(raw_color_tokens()[i].name, theme_color_tokens()[i].name);
        EXPECT_EQ(raw_color_tokens()[i].required != nullptr, i < 25);
    }
}

}  // namespace
}  // namespace zuno::domain
