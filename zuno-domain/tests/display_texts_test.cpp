/*
 * Checks two kinds of user-visible text: the name of each settings group, together with its wire
 * name, and the message built from a theme check failure.
 */
#include <gtest/gtest.h>

#include "zuno/domain/display_texts.hpp"
#include "zuno/domain/theme/theme_rules.hpp"

namespace zuno::domain {
namespace {

TEST(DisplayTexts, SettingsGroupsDisplayTheirVariantName) {
    const char* expected[] = {"General", "Playback", "Audio",  "Library", "Appearance",
                              "Layout",  "Lyrics",   "Online", "Advanced"};
    // The position in expected is the enum value, so the names must stay in declaration order and
    // number kSettingsGroupCount; a larger count would read past the array.
    for (std::size_t i = 0; i < kSettingsGroupCount; ++i) {
        auto group = static_cast<SettingsGroup>(i);
        EXPECT_EQ(settings_group_display_text(group), expected[i]);
        // The wire name differs only by its lowercase first letter.
        std::string lower(expected[i]);
        // ASCII arithmetic, valid because each name starts with A to Z: "General" becomes
        // "general".
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        EXPECT_EQ(wire::wire_name(group), lower);
    }
}

TEST(DisplayTexts, ThemeCheckMessages) {
    struct Case {
        ThemeValueError failure;
        const char* message;
    };
    const Case cases[] = {
        {{"id", "starts with a dash"}, "invalid theme id: starts with a dash"},
        {{"name", "empty"}, "invalid theme name: empty"},
        {{"length", "out of range"}, "invalid theme length: out of range"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(theme_issue_text(c.failure), c.message);
    }
}

}  // namespace
}  // namespace zuno::domain
