/*
 * Checks how a theme becomes a list of CSS properties and how that list, the settings, the user
 * CSS and the missing fonts become one script text. The same sample theme feeds both: the property
 * tests compare the list by position, while the script tests cut the two JSON texts out from
 * between the fixed pieces and parse them. The order differs between the two, since the list keeps
 * its own sequence and the script sorts the keys. The escaping of line separators is tested
 * through the script and once more by itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "zuno/core/app/bootstrap_script.hpp"

namespace zuno::core::app {
namespace {

domain::Theme sample_theme() {
    domain::Theme theme;
    // Each token carries a pointer to its member in the colours, so a newly added token is filled
    // here without a change. It would still move the positions and counts that the tests below
    // expect.
    for (const auto& token : domain::theme_color_tokens())
        theme.colors.*token.member = "#161417";
    // Has to come after the loop, which would overwrite it. Being the one colour that differs, it
    // shows that a value lands under its own name.
    theme.colors.player = "#00000099";
    theme.radius = "0.75rem";
    return theme;
}

std::vector<std::string> names_of(const domain::Theme& theme) {
    std::vector<std::string> names;
    for (const auto& [name, value] : theme_bootstrap_properties(theme))
        names.push_back(name);
    return names;
}

TEST(BootstrapProperties, ColoursRadiusSchemeSizeThenFamiliesAndElevationsWhenAsked) {
    auto plain = sample_theme();
    auto props = theme_bootstrap_properties(plain);
    // Positions 0 to 30 hold the colours, 31 the radius, 32 the scheme and 33 the font size, which
    // makes 34. The check is fatal because the lines below index into the list.
    ASSERT_EQ(props.size(), 34u) << "shadows on, no families";
    EXPECT_EQ(props[0], (std::pair<std::string, std::string>{"--background", "#161417"}));
    EXPECT_EQ(props[23], (std::pair<std::string, std::string>{"--player", "#00000099"}));
    EXPECT_EQ(props[31], (std::pair<std::string, std::string>{"--radius", "0.75rem"}));
    EXPECT_EQ(props[32], (std::pair<std::string, std::string>{"color-scheme", "dark"}));
    EXPECT_EQ(props[33], (std::pair<std::string, std::string>{"--font-size-base", "16px"}));

    auto full = sample_theme();
    full.shadows = false;
    full.appearance = domain::ThemeAppearance::Light;
    // Sans, display and monospace family, then the base size in pixels.
    full.typography = {"Inter", "Fraunces \"Soft\"", "JetBrains Mono", 20};
    auto all = theme_bootstrap_properties(full);
    // The 34 from before, three families at 34 to 36 and three elevations at 37 to 39. Shadows add
    // properties only when they are switched off.
    ASSERT_EQ(all.size(), 40u) << "shadows off, three families";
    EXPECT_EQ(all[32].second, "light");
    EXPECT_EQ(all[33].second, "20px");
    EXPECT_EQ(all[34],
              (std::pair<std::string, std::string>{
                  "--font-family-sans", "\"Inter\", ui-sans-serif, system-ui, sans-serif"}));
    EXPECT_EQ(all[35].second, "\"Fraunces \"Soft\"\", ui-sans-serif, system-ui, sans-serif")
        << "the family name goes in unescaped";
    EXPECT_EQ(all[36].second, "\"JetBrains Mono\", ui-monospace, monospace");
    const auto names = names_of(full);
    const std::vector<std::string> tail(names.begin() + 37, names.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"--elevation-sm", "--elevation-md", "--elevation-lg"}));
    for (const auto& [name, value] : std::vector(all.begin() + 37, all.end()))
        EXPECT_EQ(value, "none") << name;
}

// The script is the three fixed pieces around the two JSON texts; it ends without a line feed.
TEST(BootstrapScript, FixedPiecesAroundSortedPropertiesAndTheBootstrapObject) {
    domain::Settings settings;
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows: written in one piece, \xA8b would be read as a single escape.
    settings.appearance.active_theme_id = std::string(
        "a\xE2\x80\xA8"
        "b</script>\xE2\x80\xA9");
    usercss::UserCssSnapshot css{true, false, std::string("body{}"), std::nullopt};
    auto script = build_bootstrap_script(sample_theme(), settings, css);
    ASSERT_TRUE(script) << script.error();

    // This piece is 30 bytes long, the offset used below to cut out the properties. The second
    // piece is 22 bytes long, which gives bootstrap_at.
    const std::string first = "(() => {\n  const properties = ";
    ASSERT_TRUE(script->starts_with(first));
    EXPECT_EQ(script->substr(30, 2), "{\"") << "the properties object starts at byte 30";
    // The search cannot stop inside the JSON: the marker holds a real line feed, and JSON strings
    // have theirs escaped.
    const auto second_at = script->find(";\n  const bootstrap = ");
    ASSERT_NE(second_at, std::string::npos);
    const auto third_at = script->find(";\n  const apply = () => {");
    ASSERT_NE(third_at, std::string::npos);
    const auto bootstrap_at = second_at + 22;
    EXPECT_EQ(script->size() - third_at, 581u) << "the third piece";
    EXPECT_TRUE(script->ends_with("})();"));

    const std::string properties = script->substr(30, second_at - 30);
    // The list starts with --background, but in the script --accent comes first. A hyphen sorts
    // before letters, so color-scheme ends up last.
    EXPECT_TRUE(properties.starts_with(R"({"--accent":"#161417","--accent-foreground":)"))
        << "keys in byte order";
    EXPECT_TRUE(properties.ends_with(R"("color-scheme":"dark"})"));
    EXPECT_EQ(nlohmann::json::parse(properties).size(), 34u);

    const std::string bootstrap = script->substr(bootstrap_at, third_at - bootstrap_at);
    EXPECT_EQ(bootstrap.find("\xE2\x80\xA8"), std::string::npos);
    EXPECT_EQ(bootstrap.find("\xE2\x80\xA9"), std::string::npos);
    EXPECT_NE(bootstrap.find(R"(a\u2028b</script>\u2029)"), std::string::npos)
        << "line separators escaped, everything else as it was";
    // Parsed as ordered_json because the order of the keys is compared next; the plain type would
    // sort them.
    auto object = nlohmann::ordered_json::parse(bootstrap);
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"settings", "userCss", "missingFonts"}));
    EXPECT_EQ(object["missingFonts"], nlohmann::ordered_json::array());
    std::vector<std::string> groups;
    for (const auto& [key, value] : object["settings"].items())
        groups.push_back(key);
    EXPECT_EQ(groups,
              (std::vector<std::string>{"general", "playback", "audio", "library", "appearance",
                                        "layout", "lyrics", "online", "advanced"}));
    // Parsing gives the raw separators back, so the escaping changes the script text and not the
    // value the page receives.
    EXPECT_EQ(object["settings"]["appearance"]["activeThemeId"],
              "a\xE2\x80\xA8"
              "b</script>\xE2\x80\xA9");
    EXPECT_EQ(object["userCss"].dump(),
              R"({"enabled":true,"safeMode":false,"global":"body{}","theme":null})");
}

// The families found missing go into the bootstrap object as they are, and out of the fallbacks
// behind the theme's own families (never the theme's family itself).
TEST(BootstrapScript, MissingFontsListedAndLeftOutOfTheThemesFallbacks) {
    auto theme = sample_theme();
    theme.typography = {"Roboto", std::nullopt, "Menlo", 16};
    // Roboto and Menlo are listed as missing yet stay in front as the theme's own families.
    // ui-sans-serif and ui-monospace drop out of the fallbacks, which leaves system-ui and
    // sans-serif for one and monospace for the other.
    const std::vector<std::string> missing = {"ui-sans-serif", "Roboto", "Menlo", "ui-monospace"};
    auto script = build_bootstrap_script(theme, domain::Settings{}, {}, missing);
    ASSERT_TRUE(script) << script.error();
    const auto second_at = script->find(";\n  const bootstrap = ");
    const auto third_at = script->find(";\n  const apply = () => {");
    ASSERT_NE(third_at, std::string::npos);
    auto properties = nlohmann::json::parse(script->substr(30, second_at - 30));
    EXPECT_EQ(properties["--font-family-sans"], "\"Roboto\", system-ui, sans-serif");
    EXPECT_EQ(properties["--font-family-mono"], "\"Menlo\", monospace");
    // The theme names no display family, so the property is left out and not written with
    // fallbacks alone.
    EXPECT_FALSE(properties.contains("--font-family-display"));
    auto object = nlohmann::json::parse(script->substr(second_at + 22, third_at - second_at - 22));
    EXPECT_EQ(object["missingFonts"], nlohmann::json(missing));
}

TEST(EscapeLineSeparators, OnlyTheTwoSeparatorsChange) {
    EXPECT_EQ(escape_line_separators("x\xE2\x80\xA8y\xE2\x80\xA9z"), "x\\u2028y\\u2029z");
    // These share the first two bytes, E2 80, with the separators; only the last byte tells them
    // apart, so matching on the lead bytes would damage ordinary text.
    EXPECT_EQ(escape_line_separators("\xE2\x80\xA6 \xE2\x80\xAF"), "\xE2\x80\xA6 \xE2\x80\xAF")
        << "neighbouring characters (U+2026, U+202F) stay";
}

}  // namespace
}  // namespace zuno::core::app
