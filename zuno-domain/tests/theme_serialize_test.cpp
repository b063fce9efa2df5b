/*
 * Pins the exact text that serialize_theme writes, and checks the type descriptions registered for
 * the bindings. One test compares a whole document; the next changes one aspect of the same base
 * theme per row and looks for the piece of text it affects. The expected colour table is built
 * from the token list, so it follows that list when tokens are added.
 */
#include <gtest/gtest.h>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::domain {
namespace {

// Appearance, radius, density, shadows and typography are left alone, so the full comparison also
// pins their defaults.
Theme golden_theme() {
    Theme theme;
    theme.id = "night";
    theme.name = "Night";
    for (const auto& token : theme_color_tokens())
        theme.colors.*token.member = "#000";
    // Two tokens differ from the rest, so a writer that mixed up their members would be noticed.
    theme.colors.card_foreground = "#abcdef";
    theme.colors.selection = "#1234564d";
    theme.layout = {{"library"}, {"queue", "lyrics"}};
    return theme;
}

std::string colours_json(const Theme& theme) {
    std::string out = "{";
    for (const auto& token : theme_color_tokens()) {
        // The opening brace is already in the text, so a size above 1 means that an entry has been
        // written and a comma is due.
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += token.name;
        out += "\":\"";
        out += theme.colors.*token.member;
        out += '"';
    }
    return out + "}";
}

TEST(SerializeTheme, CompactObjectInDeclarationOrder) {
    const Theme theme = golden_theme();
    // The bracket stands for text already in the caller's buffer. It must survive, because
    // serialize_theme appends and does not clear.
    std::string out = "[";
    serialize_theme(theme, out);
    EXPECT_EQ(out,
              "[{\"schema_version\":2,\"id\":\"night\",\"name\":\"Night\",\"appearance\":\"dark\","
              "\"radius\":\"0.5rem\",\"density\":\"comfortable\",\"shadows\":true,"
              "\"artwork_accent\":\"off\",\"typography\":{\"base_size\":16},\"colors\":" +
                  colours_json(theme) +
                  ",\"layout\":{\"leftSidebar\":[\"library\"],\"rightSidebar\":[\"queue\","
                  "\"lyrics\"]}}")
        << "appended after what the buffer held; no fonts: only base_size";
}

TEST(SerializeTheme, FontsFlagsSidebarsAndEscapes) {
    struct Case {
        const char* reason;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*change)(Theme&);
        const char* piece;
    };
    const Case cases[] = {
        {"only display, no comma before it", [](Theme& t) { t.typography.display = "Fraunces"; },
         "\"typography\":{\"display\":\"Fraunces\",\"base_size\":16}"},
        {"all fonts in order",
         [](Theme& t) {
             t.typography = {"A", "B", "C", 20};
         },
         "\"typography\":{\"sans\":\"A\",\"display\":\"B\",\"mono\":\"C\",\"base_size\":20}"},
        {"shadows false is written", [](Theme& t) { t.shadows = false; }, "\"shadows\":false"},
        {"enumerations in lower case",
         [](Theme& t) {
             t.appearance = ThemeAppearance::Light;
             t.density = ThemeDensity::Spacious;
             t.artwork_accent = ArtworkAccent::Strong;
         },
         "\"appearance\":\"light\",\"radius\":\"0.5rem\",\"density\":\"spacious\",\"shadows\":"
         "true,\"artwork_accent\":\"strong\""},
        {"an empty sidebar is an empty array", [](Theme& t) { t.layout.left_sidebar.clear(); },
         "\"layout\":{\"leftSidebar\":[],\"rightSidebar\":[\"queue\",\"lyrics\"]}"},
        {"quote, backslash and line break escaped", [](Theme& t) { t.name = "a\"b\\c\nd\x01"; },
         "\"name\":\"a\\\"b\\\\c\\nd\\u0001\""},
        {"non-Latin text unescaped", [](Theme& t) { t.name = "\xE5\xA4\x9C"; },
         "\"name\":\"\xE5\xA4\x9C\""},
    };
    for (const auto& c : cases) {
        Theme theme = golden_theme();
        c.change(theme);
        std::string out;
        serialize_theme(theme, out);
        // Searching for a piece keeps a row independent of the rest of the document, and the
        // pieces include neighbouring punctuation so that a stray comma would break the match.
        EXPECT_NE(out.find(c.piece), std::string::npos) << c.reason << "\n" << out;
        // Fonts that are not set must be left out altogether, not written as null.
        EXPECT_EQ(out.find("null"), std::string::npos) << c.reason;
    }
}

TEST(ThemeTypes, DescribedToTheBindingsUnderTheThemeModule) {
    wire::TypeRegistry registry;
    // Only two types are registered by hand. The other names looked up below must come in through
    // the members of Theme.
    wire::register_type<Theme>(registry);
    wire::register_type<ContrastIssue>(registry);
    for (const char* name : {"Theme", "ThemeAppearance", "ThemeDensity", "ArtworkAccent",
                             "ThemeTypography", "ThemeColors", "ThemeLayout", "ContrastIssue"}) {
        EXPECT_TRUE(registry.contains(std::string("zuno_domain::theme::") + name)) << name;
    }
    const auto* typography = registry.find("zuno_domain::theme::ThemeTypography");
    // The docs are read through this pointer next, so the test has to stop if the type was not
    // found.
    ASSERT_NE(typography, nullptr);
    // The leading space is part of the stored text and belongs in the comparison.
    EXPECT_EQ(typography->docs,
              " Fonts and the base size. A font left out uses the system stack of its role.");
}

}  // namespace
}  // namespace zuno::domain
