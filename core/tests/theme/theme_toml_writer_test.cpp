// The theme file writer against the landed reader: a golden rendering, round trips of every
// built-in theme and of a version 1 file, the list and typography forms, and names that hold
// TOML's own syntax.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "theme/theme_text_fixture.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_toml_writer.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::theme {
namespace {

// ASSERT macros work only in functions that return void, so a failed parse is recorded with EXPECT
// and an empty theme is returned for the caller to go on with.
domain::Theme builtin_theme(std::string_view file_name) {
    auto theme = parse_theme_file(find_builtin_theme_file(file_name)->text);
    EXPECT_TRUE(theme) << file_name;
    return theme ? *theme : domain::Theme{};
}

std::string written(const domain::Theme& theme) {
    auto text = theme_to_toml_text(theme);
    EXPECT_TRUE(text) << (text ? "" : text.error());
    return text ? *text : std::string();
}

// The theme the written text reads back to, or the reader's fault.
std::expected<domain::Theme, std::string> round_trip(const domain::Theme& theme) {
    // If writing fails, written records the failure and hands over an empty string, which then
    // goes through the reader like any other text.
    auto read = parse_theme_file(written(theme));
    if (!read)
        return std::unexpected(read.error().display());
    return *read;
}

std::string golden_text(std::string_view name) {
    const char* source = std::getenv("ZUNO_SOURCE_DIR");
    EXPECT_NE(source, nullptr) << "ZUNO_SOURCE_DIR is not set";
    // Without the variable the path starts at the current folder, so the test goes on after the
    // recorded failure. A file that cannot be opened gives an empty text, which then fails the
    // comparison. Binary mode keeps the line endings as stored.
    std::ifstream in(std::string(source ? source : ".") + "/core/tests/golden/" + std::string(name),
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ThemeTomlWriter, RirevIsWrittenInTheProgramsOwnForm) {
    // No header comment, no blank lines inside a table, unquoted token keys.
    EXPECT_EQ(written(builtin_theme("rirev.toml")), golden_text("theme_rirev.toml"));
}

TEST(ThemeTomlWriter, EveryBuiltInThemeAndAVersion1FileReadBackEqual) {
    for (const auto& file : builtin_theme_files()) {
        const auto theme = builtin_theme(file.file_name);
        auto read = round_trip(theme);
        ASSERT_TRUE(read) << file.file_name << ": " << read.error();
        EXPECT_EQ(*read, theme) << file.file_name;
    }
    // kPlainRoot has no schema_version line and the fixture adds only the required colours, so the
    // reader has to fill in the rest before the theme is written.
    auto version1 = parse_theme_file(testing::theme_text(testing::kPlainRoot));
    ASSERT_TRUE(version1) << version1.error().display();
    const std::string text = written(*version1);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(text.rfind("schema_version = 2\n", 0), 0u) << "written back as version 2";
    EXPECT_NE(text.find("\nselection = \""), std::string::npos) << "the completed tokens too";
    auto read = round_trip(*version1);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, *version1);
}

TEST(ThemeTomlWriter, ListsAndTypographyForms) {
    struct Case {
        const char* why;
        std::vector<std::string> panels;
        std::string lines;
    };
    const Case cases[] = {
        {"no panel: one line", {}, "leftSidebar = []\n"},
        {"one panel: one line", {"library"}, "leftSidebar = [\"library\"]\n"},
        {"two panels: one per line, indented, each with a comma",
         {"library", "queue"},
         "leftSidebar = [\n    \"library\",\n    \"queue\",\n]\n"},
    };
    for (const auto& c : cases) {
        auto theme = builtin_theme("rirev.toml");
        theme.layout.left_sidebar = c.panels;
        const std::string text = written(theme);
        // The searched text runs from the table header to the rightSidebar line, so it also fixes
        // the order of the two lists and allows nothing between them. The right list is the
        // built-in theme's own.
        EXPECT_NE(text.find("\n[layout]\n" + c.lines + "rightSidebar = [\"queue\"]\n"),
                  std::string::npos)
            << c.why << "\n"
            << text;
        auto read = round_trip(theme);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->layout.left_sidebar, c.panels) << c.why;
    }

    auto fonts = builtin_theme("rirev.toml");
    // Fonts that are not set must be left out entirely, not written as empty strings: base_size
    // follows the header directly.
    EXPECT_NE(written(fonts).find("\n[typography]\nbase_size = 16\n\n[colors]\n"),
              std::string::npos)
        << "no fonts: the table holds only base_size";
    // The second font is left empty here, and the expected text goes straight from sans to mono.
    fonts.typography = {"Inter", {}, "Iosevka Term", 14};
    EXPECT_NE(written(fonts).find(
                  "\n[typography]\nsans = \"Inter\"\nmono = \"Iosevka Term\"\nbase_size = 14\n"),
              std::string::npos);
}

TEST(ThemeTomlWriter, NamesReadBackUnchangedAndAddNoKey) {
    struct Case {
        const char* why;
        std::string name;
    };
    // Copied into a quoted string without escaping, several of these names would end it early or
    // swallow its closing quote, as the backslash at the end of the second one would. The last
    // name is 64 characters but 128 bytes, so counting bytes and counting characters give
    // different lengths.
    const Case cases[] = {
        {"a quotation mark", "Say \"hi\""},
        {"a backslash", "C:\\themes\\"},
        {"a closing triple quote", "end ''' here"},
        {"a comment and a key", "x\" # x = 1"},
        {"a key after a closing quote", "a\" id = \"other"},
        {"an emoji", "Night \xF0\x9F\x8C\x99"},
        {"an Arabic name",
         "\xD9\x84\xD9\x8A\xD9\x84\xD8\xA9 \xD9\x87\xD8\xA7\xD8\xAF\xD8\xA6\xD8\xA9"},
        {"64 characters", zuno::testing::repeated_text("\xC3\xA9", 64)},
    };
    for (const auto& c : cases) {
        auto theme = builtin_theme("rirev.toml");
        theme.name = c.name;
        auto read = round_trip(theme);
        ASSERT_TRUE(read) << c.why << ": " << read.error();
        EXPECT_EQ(read->name, c.name) << c.why;
        // Comparing the whole theme catches a name that leaks into another key, such as the one
        // that carries its own id assignment.
        EXPECT_EQ(*read, theme) << c.why << ": nothing else changed";
        const std::string text = written(theme);
        // None of the names holds a line break, so the count stays at 48 for each. A key or token
        // added to the written form of rirev changes this number.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 48) << c.why << ": one line each";
    }
}

TEST(ThemeTomlWriter, ATextThatIsNotUtf8HasNoFileForm) {
    auto theme = builtin_theme("rirev.toml");
    // The byte 0xFF never occurs in valid UTF-8. The theme is changed in memory, so the writer
    // meets the bad text without the reader having seen it, and must answer with an error that
    // names the key.
    theme.name = "bad \xFF";
    auto text = theme_to_toml_text(theme);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "the value of `name` is not valid UTF-8");
}

}  // namespace
}  // namespace zuno::core::theme
