/*
 * Feeds theme texts to parse_theme_file() and checks either the theme that comes out or the first
 * error with its message and key path. Most texts are put together by the fixture helpers around a
 * small valid root, so that a row adds only the part it is about. The built-in files and
 * hand-written texts show what a good read yields, including trimmed, lower-cased and completed
 * values. A table of faulty texts then fixes which fault wins when there are several. The tests
 * share no state and touch no files of their own, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "theme/theme_text_fixture.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"

namespace zuno::core::theme {
namespace {

using testing::kPlainRoot;
using testing::theme_text;

// Holds the values that differ between built-in themes. What they have in common, such as density,
// typography and layout, is compared with constants in the loop, so a built-in theme that departs
// from these needs a new column here.
struct BuiltinRow {
    const char* id;
    const char* name;
    domain::ThemeAppearance appearance;
    const char* radius;
    bool shadows;
    domain::ArtworkAccent accent;
    const char* background;
    const char* player;
    const char* selection;
};

TEST(ParseThemeFile, EveryBuiltinTextReadsToItsTableRow) {
    using enum domain::ThemeAppearance;
    using enum domain::ArtworkAccent;
    // The high-contrast row is the only one with another radius and without shadows, which shows
    // that these two values are really read from the file. A changed built-in theme needs its row
    // changed as well.
    const BuiltinRow rows[] = {
        {"beyond-journey", "Beyond Journey", Light, "0.5rem", true, Subtle, "#eef3f6", "#1c2128",
         "#3f8fa04d"},
        {"daybreak", "Daybreak", Light, "0.5rem", true, Subtle, "#f4f6fa", "#1b2030", "#3949ab4d"},
        {"endless-waltz", "Endless Waltz", Dark, "0.5rem", true, Subtle, "#0f1524", "#080b14",
         "#3d6fd44d"},
        {"high-contrast", "High Contrast", Dark, "0.25rem", false, Off, "#000000", "#000000",
         "#ffd40066"},
        {"linen", "Linen", Light, "0.5rem", true, Subtle, "#f6f1e7", "#2d2a26", "#9a4a2a4d"},
        {"rirev", "Rirev", Dark, "0.5rem", true, Off, "#161417", "#0a0809", "#8e1b234d"},
        {"silent-eternity", "Silent Eternity", Dark, "0.5rem", true, Subtle, "#15121f", "#0a0812",
         "#7a4fc44d"},
        {"void-hunter", "Void Hunter", Dark, "0.5rem", true, Off, "#121218", "#0a0a0e",
         "#d43d4a4d"},
    };
    for (const auto& row : rows) {
        // Built-in files are looked up by file name, so the id "linen" becomes "linen.toml".
        auto file = find_builtin_theme_file(std::string(row.id) + ".toml");
        ASSERT_TRUE(file) << row.id;
        auto theme = parse_theme_file(file->text);
        // The check must stop the test, since the lines below read through the result.
        ASSERT_TRUE(theme) << row.id << ": " << theme.error().display();
        EXPECT_EQ(theme->id, row.id);
        EXPECT_EQ(theme->name, row.name);
        EXPECT_EQ(theme->schema_version, 2u);
        EXPECT_EQ(theme->appearance, row.appearance) << row.id;
        EXPECT_EQ(theme->radius, row.radius) << row.id;
        EXPECT_EQ(theme->density, domain::ThemeDensity::Comfortable);
        EXPECT_EQ(theme->shadows, row.shadows) << row.id;
        EXPECT_EQ(theme->artwork_accent, row.accent) << row.id;
        EXPECT_EQ(theme->typography, domain::ThemeTypography{});
        EXPECT_EQ(theme->colors.background, row.background) << row.id;
        EXPECT_EQ(theme->colors.player, row.player) << row.id;
        EXPECT_EQ(theme->colors.selection, row.selection) << row.id;
        EXPECT_EQ(theme->layout, (domain::ThemeLayout{{"library"}, {"queue"}}));
    }
}

// Covers two things: the completion of keys that an older file cannot have, and the reading of the
// same keys from inline tables, table headers and quoted names.
TEST(ParseThemeFile, AVersion1FileIsCompletedAndKeysReadInAnyNotation) {
    auto theme = parse_theme_file(theme_text(kPlainRoot, "", "#ffffff"));
    ASSERT_TRUE(theme) << theme.error().display();
    // A completed file reports version 2, so the version it was written in can't be told from the
    // result.
    EXPECT_EQ(theme->schema_version, 2u);
    EXPECT_EQ(theme->appearance, domain::ThemeAppearance::Light);
    EXPECT_EQ(theme->colors.success, "#15803d");
    EXPECT_EQ(theme->colors.scrollbar, "#808080");

    // The [colors] table comes last on purpose: a line added at the end of the text belongs to it.
    // The unknown key is therefore refused as a colour, and the valid one that takes its place is
    // read as a colour.
    const std::string tables =
        "schema_version = 2\nid = \"plain\"\nname = \"  Plain  \"\nradius = \"1em\"\n"
        "[typography]\nmono = \"Fira Code\"\n[layout]\nrightSidebar = [\"queue\", \"queue\"]\n"
        "leftSidebar = []\n[colors]\n" +
        testing::required_colour_lines() + "SUCCESS_IS_NOT = 1\n";
    auto refused = parse_theme_file(tables);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("unknown field `SUCCESS_IS_NOT`"), std::string::npos);
    // Cuts the text just before the unknown key and adds a quoted key instead. Everything before
    // the cut is unchanged, so the refusal above was caused by that one line.
    auto read = parse_theme_file(tables.substr(0, tables.find("SUCCESS_IS_NOT")) +
                                 "\"success\" = \"#ABC\"\n");
    ASSERT_TRUE(read) << read.error().display();
    // Blanks around the name are trimmed: "  Plain  " in the text is read as "Plain".
    EXPECT_EQ(read->name, "Plain");
    EXPECT_EQ(read->typography.mono, "Fira Code");
    // Panels are kept as listed, so a repeated name is neither dropped nor refused.
    EXPECT_EQ(read->layout.right_sidebar, (std::vector<std::string>{"queue", "queue"}));
    // A colour is lower-cased but keeps its short form: "#ABC" becomes "#abc" and is not widened
    // to six digits.
    EXPECT_EQ(read->colors.success, "#abc");
}

// The message needs to hold only the given part, but the key path must match exactly. An empty
// path marks a fault that is not tied to a single key, such as a missing root key or a version
// conflict.
struct FailureRow {
    const char* reason;
    std::string text;
    const char* message;  // a part of the message
    std::vector<std::string> key_path;
};

TEST(ParseThemeFile, FirstFaultInDocumentOrderWithItsKeyPath) {
    const std::string colours = testing::required_colour_lines();
    // Pairs of rows show which check speaks first. A base_size of 21 fits a u8 but breaks the 12
    // to 20 range, while 300 exceeds 255 and already fails as a number. Swapping a bad colour and
    // an unknown key swaps the error, because the earlier one in the text wins. A missing field is
    // different: it follows token order. In the row with an integer colour, 18 is the length of
    // the replaced text: 6 for the quoted key, 3 for the equals sign with its blanks and 9 for the
    // quoted value.
    const FailureRow rows[] = {
        {"an empty text names the first missing key", "", "missing field `id`", {}},
        {"a value error wins over the schema message",
         theme_text("shadows = true\nid = \"Bad\"\nname = \"N\"\nradius = \"1px\"\n"
                    "layout = { leftSidebar = [], rightSidebar = [] }\n"),
         "invalid theme id: only a-z, 0-9 and - are allowed",
         {"id"}},
        {"two faults: the earlier in the text wins over the earlier in key order",
         theme_text("radius = \"5REM\"\nid = \"Bad\"\nname = \"N\"\n"
                    "layout = { leftSidebar = [], rightSidebar = [] }\n"),
         "invalid theme length: expected a number and rem, em or px",
         {"radius"}},
        {"a version 1 file with a schema 2 key",
         theme_text(std::string(kPlainRoot) + "density = \"compact\"\n"),
         "this key needs schema_version 2 or later",
         {}},
        {"a later colour in a version 1 file",
         theme_text(kPlainRoot, "success = \"#00ff00\"\n"),
         "this key needs schema_version 2 or later",
         {}},
        {"an empty typography table counts as present",
         "typography = {}\n" + theme_text(kPlainRoot),
         "this key needs schema_version 2 or later",
         {}},
        {"the version test comes first",
         theme_text("schema_version = 7\ndensity = \"compact\"\n" + std::string(kPlainRoot)),
         "unsupported theme schema_version",
         {}},
        {"a negative version is the reader's range error",
         theme_text("schema_version = -1\n" + std::string(kPlainRoot)),
         "invalid value: integer `-1`, expected u32",
         {"schema_version"}},
        {"a version as a string is a wrong type",
         theme_text("schema_version = \"2\"\n" + std::string(kPlainRoot)),
         "invalid type: string",
         {"schema_version"}},
        {"variant names are case-sensitive",
         theme_text("schema_version = 2\nappearance = \"Dark\"\n" + std::string(kPlainRoot)),
         "unknown variant `Dark`",
         {"appearance"}},
        {"a bad panel carries both keys",
         theme_text("id = \"plain\"\nname = \"N\"\nradius = \"1px\"\n"
                    "layout = { leftSidebar = [\"Queue\"], rightSidebar = [] }\n"),
         "invalid theme panel: only a-z, 0-9, - and _ are allowed",
         {"layout", "leftSidebar"}},
        {"a layout of one array is too short",
         theme_text("id = \"plain\"\nname = \"N\"\nradius = \"1px\"\nlayout = [[]]\n"),
         "invalid length 1, expected struct ThemeLayout with 2 elements",
         {"layout"}},
        {"a string as layout",
         theme_text("id = \"plain\"\nname = \"N\"\nradius = \"1px\"\nlayout = \"x\"\n"),
         "expected struct ThemeLayout",
         {"layout"}},
        {"base_size 21 in a typography table",
         "schema_version = 2\ntypography = { base_size = 21 }\n" + theme_text(kPlainRoot),
         "base_size must be 12 to 20",
         {"typography", "base_size"}},
        {"base_size 300 is the reader's range error",
         "schema_version = 2\ntypography = { base_size = 300 }\n" + theme_text(kPlainRoot),
         "expected u8",
         {"typography", "base_size"}},
        {"a font with a comma in the by-position typography",
         "schema_version = 2\ntypography = [\"Arial, sans\"]\n" + theme_text(kPlainRoot),
         "invalid theme font: only letters",
         {"typography"}},
        {"a date-time as colors is an unknown key",
         std::string(kPlainRoot) + "colors = 1979-05-27T07:32:00Z\n",
         "unknown field `$__toml_private_datetime`",
         {"colors"}},
        {"a date-time as typography is an unknown key",
         "schema_version = 2\ntypography = 1979-05-27\n" + theme_text(kPlainRoot),
         "unknown field `$__toml_private_datetime`",
         {"typography"}},
        {"a colour array of 24",
         std::string(kPlainRoot) + "colors = [" +
             [] {
                 std::string items;
                 // Builds 24 entries, too few for a colour array. The comma after the last one is
                 // fine, as TOML allows it in arrays.
                 for (int i = 0; i < 24; ++i)
                     items += "\"#000000\",";
                 return items;
             }() +
             "]\n",
         "invalid length 24",
         {"colors"}},
        {"a bad colour wins over a later unknown key",
         std::string(kPlainRoot) + "[colors]\nbackground = \"#00000\"\nnot-a-token = \"#000\"\n",
         "invalid theme color: not a hex color",
         {"colors", "background"}},
        {"an unknown key wins over a later bad colour",
         std::string(kPlainRoot) + "[colors]\nnot-a-token = \"#000\"\nbackground = \"#00000\"\n",
         "unknown field `not-a-token`",
         {"colors"}},
        {"a colour as an integer is a wrong type",
         theme_text(kPlainRoot)
             .replace(theme_text(kPlainRoot).find("\"card\" = \"#808080\""), 18, "\"card\" = 5"),
         "invalid type: integer",
         {"colors", "card"}},
        {"a missing token names the first in token order",
         std::string(kPlainRoot) + "[colors]\nbackground = \"#000\"\n",
         "missing field `foreground`",
         {"colors"}},
        {"not TOML at all", "id = = 3", "", {}},
    };
    for (const auto& row : rows) {
        auto theme = parse_theme_file(row.text);
        ASSERT_FALSE(theme) << row.reason;
        // The last row has an empty message, which find() locates at position 0 in any text. That
        // row thus checks only that the read fails and that the key path is empty.
        EXPECT_NE(theme.error().message.find(row.message), std::string::npos)
            << row.reason << ": " << theme.error().message;
        EXPECT_EQ(theme.error().key_path, row.key_path) << row.reason;
    }
}

// Typography, layout and colours may also be given as arrays, where the place of an entry decides
// which field it fills. Reordering those fields would change the meaning of such files.
TEST(ParseThemeFile, ByPositionForms) {
    std::string colours = "colors = [";
    // Makes 27 colours. Index 25 is success and gets its own upper-case value, so a shift by one
    // place would show, and index 26 is warning. The next token, info, lies past the end and has
    // to be completed.
    for (int i = 0; i < 27; ++i)
        colours += i == 25 ? "\"#ABCDEF\"," : "\"#111111\",";
    colours += "]\n";
    // The version must be 2 here, because typography is refused in a version 1 file. Both arrays
    // carry one entry too many, a string after the base size and a number after the two sidebars.
    const std::string text =
        "schema_version = 2\nid = \"plain\"\nname = \"N\"\nradius = \"1px\"\n"
        "typography = [\"Inter\", \"Outfit\", \"Mono\", 18, \"unread\"]\n"
        "layout = [[\"library\"], [\"queue\"], 42]\n" +
        colours;
    auto theme = parse_theme_file(text);
    ASSERT_TRUE(theme) << theme.error().display();
    EXPECT_EQ(theme->typography, (domain::ThemeTypography{"Inter", "Outfit", "Mono", 18}))
        << "the fifth element is dropped unread";
    // The trailing 42 is ignored although it is not a list of panels.
    EXPECT_EQ(theme->layout, (domain::ThemeLayout{{"library"}, {"queue"}}));
    EXPECT_EQ(theme->colors.success, "#abcdef");
    EXPECT_EQ(theme->colors.warning, "#111111");
    EXPECT_EQ(theme->colors.info, "#3b82f6") << "past the array: completed";

    auto one_font =
        parse_theme_file("schema_version = 2\ntypography = [\"Inter\"]\n" + theme_text(kPlainRoot));
    // Entries missing at the end of the array are filled in: the other two fonts stay empty and
    // the base size becomes 16.
    ASSERT_TRUE(one_font) << one_font.error().display();
    EXPECT_EQ(one_font->typography, (domain::ThemeTypography{"Inter", {}, {}, 16}));
}

// An error that belongs to a place in the text shows the line itself. One that concerns the
// document as a whole has no position and shows just its message.
TEST(ThemeReadError, DisplayQuotesTheLineOrNamesTheKeyPath) {
    auto located = parse_theme_file("id = \"plain\"\nname = 5\n");
    ASSERT_FALSE(located);
    ASSERT_TRUE(located.error().position);
    // Lines and columns count from 1, and the column points at the value rather than the key: in
    // "name = 5" the digit is the eighth character.
    EXPECT_EQ(located.error().position->line, 2u);
    EXPECT_NE(located.error().display().find("line 2, column 8"), std::string::npos)
        << located.error().display();
    EXPECT_NE(located.error().display().find("2 | name = 5"), std::string::npos);
    // The text is valid TOML and only its version is unsupported. That is judged on the whole
    // document, so no line is quoted and the display equals the bare message.
    auto whole = parse_theme_file(theme_text("schema_version = 3\n" + std::string(kPlainRoot)));
    ASSERT_FALSE(whole);
    EXPECT_FALSE(whole.error().position);
    EXPECT_EQ(whole.error().display(), "unsupported theme schema_version");
}

}  // namespace
}  // namespace zuno::core::theme
