/*
 * Checks the theme rules directly, without JSON: first the rules for single values, then those for
 * a whole document. The value tests are tables of text and expected failure, run through one
 * helper that turns a rule's result into display text. Many rows break two rules at once to fix
 * which reason is reported. The last test builds raw documents in memory and passes them to
 * theme_from_raw, which checks the version, refuses later keys in older documents and fills in
 * what was left out.
 */
#include <gtest/gtest.h>

#include "zuno/domain/theme/theme_rules.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::domain {
namespace {

using testing::repeated_text;

// "" means the value passes; otherwise the full display text of the failure.
template <class Rule>
std::string outcome(Rule rule, std::string_view text) {
    // Works for rules that fail with an issue that theme_issue_text can put into words. The panel
    // list, base size and document rules give their text directly, so their tests compare error()
    // without this helper.
    auto result = rule(text);
    return result ? std::string() : theme_issue_text(result.error());
}

// An empty failure marks a text that must pass.
struct RuleCase {
    const char* reason;
    std::string text;
    std::string failure;
};

TEST(ThemeIdRule, ReasonsInTheirOrder) {
    // The order is empty, length, leading dash, characters. Sixty-five capital As break both the
    // length and the character rule, and "too long" is expected.
    const RuleCase cases[] = {
        {"plain id", "rirev", ""},
        {"trailing and repeated dashes", "a--b-", ""},
        {"64 letters", repeated_text("a", 64), ""},
        {"empty", "", "invalid theme id: empty"},
        {"65 letters", repeated_text("a", 65), "invalid theme id: too long"},
        {"length before characters", repeated_text("A", 65), "invalid theme id: too long"},
        {"leading dash", "-a", "invalid theme id: starts with a dash"},
        {"one dash", "-", "invalid theme id: starts with a dash"},
        {"upper case", "My-Theme", "invalid theme id: only a-z, 0-9 and - are allowed"},
        {"full stop", "a.b", "invalid theme id: only a-z, 0-9 and - are allowed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(validate_theme_id, c.text), c.failure) << c.reason;
        // The yes-or-no form must agree with the full rule on every row, so the two cannot drift
        // apart.
        EXPECT_EQ(is_theme_id(c.text), c.failure.empty()) << c.reason;
    }
}

TEST(ThemeNameRule, TrimmedAndRefusingInvisibleCharacters) {
    // Length is counted in characters: 64 notes of four bytes each are 256 bytes and still pass.
    // Trimming comes before the character check, so a tab at the end disappears while one inside
    // is refused. The zero width joiner literal is split because a hex escape would otherwise take
    // the following b as another digit.
    const RuleCase cases[] = {
        {"spaces around are trimmed", "  Rirev  ", ""},
        {"a tab at the end is trimmed", "Rirev\t", ""},
        {"64 characters beyond U+FFFF", repeated_text("\xF0\x9F\x8E\xB5", 64), ""},
        {"only spaces", "   ", "invalid theme name: empty"},
        {"65 characters", repeated_text("x", 65), "invalid theme name: too long"},
        {"a tab inside", "Two\tWords",
         "invalid theme name: control or invisible formatting characters"},
        {"zero width joiner",
         "a\xE2\x80\x8D"
         "b",
         "invalid theme name: control or invisible formatting characters"},
        {"tag character", "a\xF3\xA0\x80\x81",
         "invalid theme name: control or invisible formatting characters"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(validate_theme_name, c.text), c.failure) << c.reason;
    }
    // The rule returns the trimmed name, and callers must keep that value and not the text they
    // passed in.
    EXPECT_EQ(*validate_theme_name("  Rirev  "), "Rirev");
    EXPECT_EQ(*validate_theme_name("Rirev\t"), "Rirev");
}

TEST(CssLengthRule, NumberUnitAndRange) {
    const std::string expected = "invalid theme length: expected a number and rem, em or px";
    // The bounds are 0 and 64 for the bare number, whatever the unit: 64rem passes, and 64.5px
    // fails although it is a far smaller length. Faults of form share one message. The last row
    // has a valid form and a small value, but 13 zeros and ".5px" make 17 bytes, which is too
    // long.
    const RuleCase cases[] = {
        {"zero", "0px", ""},
        {"the top", "64rem", ""},
        {"leading zeros", "00016px", ""},
        {"em", "1em", ""},
        {"fraction", "0.5rem", ""},
        {"above by a fraction", "64.5px", "invalid theme length: out of range"},
        {"above", "100em", "invalid theme length: out of range"},
        {"minus", "-1px", expected},
        {"plus", "+1px", expected},
        {"exponent", "1e1px", expected},
        {"no whole part", ".5rem", expected},
        {"no fraction digits", "5.rem", expected},
        {"two points", "1.2.3px", expected},
        {"space before the unit", "5 px", expected},
        {"bare number", "5", expected},
        {"bare unit", "px", expected},
        {"upper-case unit", "5REM", expected},
        {"17 bytes", "0000000000000.5px", expected},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(parse_css_length, c.text), c.failure) << c.reason;
    }
}

TEST(FontFamilyRule, LengthSpacesAndCharacters) {
    const std::string chars =
        "invalid theme font: only letters, digits, spaces, _ and - are allowed";
    // The limit is 64 characters, not bytes: 64 two-byte letters pass. A space plus 64 letters
    // breaks two rules, and the length is reported. Only the plain space is allowed inside a name,
    // not a tab or a no-break space.
    const RuleCase cases[] = {
        {"plain", "Noto Sans", ""},
        {"Japanese script", "\xE3\x83\x92\xE3\x83\xA9\xE3\x82\xAE\xE3\x83\x8E", ""},
        {"64 non-ASCII letters", repeated_text("\xC3\xA9", 64), ""},
        {"digits and marks", "Font_2-B", ""},
        {"empty", "", "invalid theme font: expected 1 to 64 characters"},
        {"length before spaces", " " + repeated_text("a", 64),
         "invalid theme font: expected 1 to 64 characters"},
        {"space before", " Noto", "invalid theme font: space at either end"},
        {"space after", "Noto ", "invalid theme font: space at either end"},
        {"comma", "Arial, sans-serif", chars},
        {"no-break space", "Noto\xC2\xA0Sans", chars},
        {"tab", "Noto\tSans", chars},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(validate_font_family, c.text), c.failure) << c.reason;
    }
}

TEST(PanelRules, IdsThenTheCount) {
    const std::string chars = "invalid theme panel: only a-z, 0-9, - and _ are allowed";
    // An id must start with a letter: a digit or an underscore is fine later but refused in front,
    // with the same message as a wrong character.
    const RuleCase cases[] = {
        {"underscore and digit", "queue_1", ""},
        {"32 bytes", repeated_text("q", 32), ""},
        {"leading digit", "1queue", chars},
        {"leading underscore", "_queue", chars},
        {"upper case", "Queue", chars},
        {"empty", "", "invalid theme panel: empty"},
        {"33 bytes", repeated_text("q", 33), "invalid theme panel: too long"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(validate_panel_id, c.text), c.failure) << c.reason;
    }
    // Sixteen equal ids pass, so the list check does not look for duplicates; the 17th entry
    // breaks the count.
    std::vector<std::string> panels(16, "queue");
    EXPECT_TRUE(check_panel_list(panels));
    panels.push_back("queue");
    EXPECT_EQ(check_panel_list(panels).error(), "too many panels in a sidebar");
    // The list now has 17 entries and a bad id, so both rules fail at once.
    panels.back() = "Bad";
    EXPECT_EQ(check_panel_list(panels).error(), chars) << "the id wins over the count";
    EXPECT_TRUE(check_panel_list({}));
}

TEST(BaseSizeRule, TwelveToTwenty) {
    // Both ends of the range are included. The loop runs over int so that a failure prints a
    // number; a std::uint8_t would be streamed as a character.
    for (int size : {12, 16, 20})
        EXPECT_TRUE(check_base_size(static_cast<std::uint8_t>(size))) << size;
    for (int size : {0, 11, 21})
        EXPECT_EQ(check_base_size(static_cast<std::uint8_t>(size)).error(),
                  "base_size must be 12 to 20")
            << size;
}

TEST(HexColorRule, FormsAndLowercasing) {
    // Three, four, six or eight digits are accepted after the #. The table sees only pass or fail,
    // so the returned text is compared below, where "#ABC" becomes "#abc" and is not widened.
    const RuleCase cases[] = {
        {"short", "#abcd", ""},
        {"long", "#aabbcc", ""},
        {"with alpha", "#AABBCCDD", ""},
        {"no #", "abc", "invalid theme color: not a hex color"},
        {"two digits", "#ab", "invalid theme color: not a hex color"},
        {"five digits", "#abcde", "invalid theme color: not a hex color"},
        {"beyond f", "#ggg", "invalid theme color: not a hex color"},
        {"two #", "##abc", "invalid theme color: not a hex color"},
        {"empty", "", "invalid theme color: not a hex color"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(validate_hex_color, c.text), c.failure) << c.reason;
    }
    EXPECT_EQ(*validate_hex_color("#ABC"), "#abc");
    EXPECT_EQ(*validate_hex_color("#AABBCCDD"), "#aabbccdd");
}

// Leaves schema_version and all later keys unset, so a test adds just the one it is about. The
// background is a parameter because the appearance is worked out from it.
RawTheme version_1_document(std::string_view background) {
    RawTheme raw;
    raw.id = "plain";
    raw.name = "Plain";
    raw.radius = "0.5rem";
    for (const auto& token : raw_color_tokens()) {
        // The pointer is null for the later tokens. Skipping them keeps them absent; a value there
        // would make the document need version 2.
        if (token.required != nullptr)
            raw.colors.*token.required = "#808080";
    }
    // Must come after the loop, which also writes the background.
    raw.colors.background = std::string(background);
    return raw;
}

TEST(DocumentRules, VersionsSchema2KeysDefaultsAndCompletion) {
    auto shadows_off = version_1_document("#000000");
    // False counts as given. A check on the value instead of its presence would let this document
    // through.
    shadows_off.shadows = false;
    EXPECT_EQ(theme_from_raw(shadows_off).error(), "this key needs schema_version 2 or later");
    auto later_colour = version_1_document("#000000");
    later_colour.colors.success = "#00ff00";
    EXPECT_EQ(theme_from_raw(later_colour).error(), "this key needs schema_version 2 or later");
    // Each version is tried together with a schema 2 key, so for version 0 two rules could
    // complain. The version must be the one reported.
    for (std::uint32_t version : {0u, 3u}) {
        auto raw = version_1_document("#000000");
        raw.schema_version = version;
        raw.density = ThemeDensity::Compact;
        EXPECT_EQ(theme_from_raw(raw).error(), "unsupported theme schema_version")
            << "the version test comes first: " << version;
    }
    // The document refused above passes once it names version 2, and its false is kept and not
    // replaced by the default.
    shadows_off.schema_version = 2;
    auto version_2 = theme_from_raw(shadows_off);
    ASSERT_TRUE(version_2);
    EXPECT_FALSE(version_2->shadows);

    auto dark = theme_from_raw(version_1_document("#000000"));
    ASSERT_TRUE(dark);
    // An older document comes out as version 2 with every later setting filled in.
    EXPECT_EQ(dark->schema_version, 2u);
    EXPECT_EQ(dark->appearance, ThemeAppearance::Dark);
    EXPECT_EQ(dark->density, ThemeDensity::Comfortable);
    EXPECT_TRUE(dark->shadows);
    EXPECT_EQ(dark->artwork_accent, ArtworkAccent::Off);
    EXPECT_EQ(dark->typography, ThemeTypography{});
    EXPECT_EQ(dark->colors.success, "#22c55e");
    // The primary "#808080" with alpha 4d added.
    EXPECT_EQ(dark->colors.selection, "#8080804d");
    auto light = theme_from_raw(version_1_document("#ffffff"));
    EXPECT_EQ(light->appearance, ThemeAppearance::Light);
    EXPECT_EQ(light->colors.success, "#15803d");
    auto given = version_1_document("#000000");
    given.schema_version = 2;
    // Light on a black ground contradicts what would be worked out, so this shows that the ground
    // is used only when no appearance is given.
    given.appearance = ThemeAppearance::Light;
    EXPECT_EQ(theme_from_raw(given)->appearance, ThemeAppearance::Light)
        << "a given appearance is kept whatever the background says";
}

}  // namespace
}  // namespace zuno::domain
