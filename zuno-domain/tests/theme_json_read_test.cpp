// The JSON theme reader: which fault it reports when several are present (members in byte order,
// missing keys after the last member, the document rules last), the refused keys, the null
// rules, each value form, and the array forms.
#include <gtest/gtest.h>

#include <functional>

#include "zuno/domain/theme/theme_json.hpp"
#include "zuno/domain/theme/theme_rules.hpp"

namespace zuno::domain {
namespace {

using nlohmann::json;

// A valid version 2 document as the editor sends it: every colour "#808080" on a black ground.
json version2_document() {
    // Fields not set here keep Theme's defaults, and the writer puts them in the text too, so a
    // test can erase or overwrite a key knowing that it was present and valid before.
    Theme theme;
    theme.id = "plain";
    theme.name = "Plain";
    for (const auto& token : theme_color_tokens())
        theme.colors.*token.member = "#808080";
    theme.colors.background = "#000000";
    theme.layout = {{"library"}, {"queue"}};
    std::string text;
    serialize_theme(theme, text);
    // The nlohmann::json type keeps object members in a sorted map, so after parsing the writer's
    // order is gone and members are walked in byte order. The tests on which fault comes first
    // rest on this.
    return json::parse(text);
}

// The same without a version and without any schema 2 key.
json version1_document() {
    // What stays is id, name, radius, colors and layout, which is enough for a document with no
    // version to read without a fault.
    json doc = version2_document();
    for (const char* key :
         {"schema_version", "appearance", "density", "shadows", "artwork_accent", "typography"})
        doc.erase(key);
    // Taking these six out of the colour table leaves the 25 required tokens. Any one of them with
    // a value would make the document need version 2.
    for (const char* token : {"success", "warning", "info", "overlay", "scrollbar", "selection"})
        doc["colors"].erase(token);
    return doc;
}

// "" when the document reads, else the fault's text.
std::string fault_of(const json& doc) {
    // Only the fault is kept. Tests that look at the theme itself call read_theme_json directly.
    auto theme = read_theme_json(doc);
    return theme ? std::string() : theme.error();
}

// One row of a fault table: a change to an otherwise valid document and the exact text expected,
// where an empty fault means that the changed document must still read.
struct Edit {
    const char* why;
    std::function<void(json&)> change;
    std::string fault;
};

// The base is passed as a function and not as a document, so each row edits a fresh copy and no
// edit leaks into the next row.
void expect_faults(json (*base)(), std::initializer_list<Edit> edits) {
    for (const auto& e : edits) {
        json doc = base();
        e.change(doc);
        // EXPECT lets the remaining rows run after a mismatch, and the row's reason tells which
        // one failed.
        EXPECT_EQ(fault_of(doc), e.fault) << e.why;
    }
}

const std::string kBadColour = "invalid theme color: not a hex color";
const std::string kBadId = "invalid theme id: only a-z, 0-9 and - are allowed";

// Most rows plant two faults and expect the text of the one that must win. A reader that checked
// the same things in another order would still refuse these documents, but with the wrong text.
TEST(ReadThemeJson, TheFaultReportedIsTheFirstInByteOrderThenMissingKeysThenVersionRules) {
    expect_faults(
        version2_document,
        {
            {"colors sorts before id, whatever the editor's order",
             [](json& d) {
                 // Both values are wrong. "colors" starts with c and "id" with i, so the colour is
                 // read first although the id was changed first.
                 d["id"] = "Bad";
                 d["colors"]["card"] = "red";
             },
             kBadColour},
            {"an unknown key that sorts first",
             [](json& d) {
                 // "aaa" sorts before "colors" and "id", so the unknown key is reported and the
                 // bad id is not reached. The text lists the known keys in declaration order.
                 d["id"] = "Bad";
                 d["aaa"] = 1;
             },
             "unknown field `aaa`, expected one of `schema_version`, `id`, `name`, "
             "`appearance`, `radius`, `density`, `shadows`, `artwork_accent`, `typography`, "
             "`colors`, `layout`"},
            {"an unknown key that sorts last",
             [](json& d) {
                 // The counterpart of the row above: "zzz" sorts after "id", so the reader stops
                 // at the bad id before it meets the unknown key.
                 d["id"] = "Bad";
                 d["zzz"] = 1;
             },
             kBadId},
            {"a bad name is met before the missing id",
             [](json& d) {
                 // A missing key can be reported only once the last member has been read, so the
                 // blank name, which is empty after trimming, comes first.
                 d.erase("id");
                 d["name"] = "   ";
             },
             "invalid theme name: empty"},
            {"missing keys in declaration order",
             [](json& d) {
                 // By byte order "layout" would come before "radius". Expecting `radius` shows
                 // that missing keys follow the declaration order instead.
                 d.erase("layout");
                 d.erase("radius");
             },
             "missing field `radius`"},
            {"a bad value before a version rule",
             [](json& d) {
                 // 3 is a valid u32, so reading the member accepts it. The unsupported version is
                 // noticed only by the document rules, after the radius has already failed.
                 d["schema_version"] = 3;
                 d["radius"] = "5REM";
             },
             "invalid theme length: expected a number and rem, em or px"},
            {"base_size sorts before the fonts",
             [](json& d) {
                 // The byte order holds inside nested objects too: 11 is below the smallest base
                 // size and " Inter" starts with a space, but "base_size" sorts before "sans".
                 d["typography"] = {{"sans", " Inter"}, {"base_size", 11}};
             },
             std::string(kBaseSizeMessage)},
            {"Background sorts before accent",
             [](json& d) {
                 // Upper-case letters have lower byte values than lower-case ones (B is 0x42, a is
                 // 0x61), so the unknown "Background" is met before the bad "accent".
                 d["colors"]["accent"] = "#12";
                 d["colors"]["Background"] = "#000";
             },
             "unknown field `Background`, expected one of `background`, `foreground`, `card`, "
             "`card-foreground`, `popover`, `popover-foreground`, `primary`, "
             "`primary-foreground`, `secondary`, `secondary-foreground`, `destructive`, "
             "`destructive-foreground`, `muted`, `muted-foreground`, `accent`, "
             "`accent-foreground`, `border`, `input`, `ring`, `sidebar`, `sidebar-foreground`, "
             "`sidebar-accent`, `sidebar-border`, `player`, `player-foreground`, `success`, "
             "`warning`, `info`, `overlay`, `scrollbar`, `selection`"},
            {"a wrong colour before a missing token",
             [](json& d) {
                 // The colour table follows the same rule as the document: the values present are
                 // checked before any token is reported missing.
                 d["colors"].erase("background");
                 d["colors"]["accent"] = "#12";
             },
             kBadColour},
            {"the first missing token in token order",
             [](json& d) {
                 // Two tokens are missing and one is named. "foreground" stands second in the
                 // token list, well before "player-foreground".
                 d["colors"].erase("player-foreground");
                 d["colors"].erase("foreground");
             },
             "missing field `foreground`"},
        });
}

TEST(ReadThemeJson, KeysAreMatchedByteForByte) {
    // Only the start of the message is built here, because the list of expected names that follows
    // differs between the document and its colour table.
    const auto unknown = [](std::string_view key) {
        return "unknown field `" + std::string(key) + "`";
    };
    struct Case {
        const char* why;
        // Chooses the object that gets the extra key: the colour table when true, the document
        // itself when false.
        bool in_colors;
        const char* key;
    };
    const Case cases[] = {
        {"a capital letter", false, "Name"},
        {"a key of another design", false, "dark_mode"},
        {"a capitalised token", true, "Background"},
        {"the style sheet name", true, "--background"},
        {"the field name rather than the wire key", true, "card_foreground"},
    };
    for (const auto& c : cases) {
        // The value written is a valid colour, so in the colour table only the key can be at
        // fault. Both branches of the conditional are references into doc, so the assignment
        // changes the document itself.
        json doc = version2_document();
        (c.in_colors ? doc["colors"] : doc)[c.key] = "#000000";
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(fault_of(doc).rfind(unknown(c.key), 0), 0u) << c.why << ": " << fault_of(doc);
    }
    // Typography has its own key list, short enough to compare the whole message.
    json typography = version2_document();
    typography["typography"] = {{"Sans", "Inter"}};
    EXPECT_EQ(fault_of(typography),
              "unknown field `Sans`, expected one of `sans`, `display`, `mono`, `base_size`");
}

// The first table starts from the document without a version, where a later key that counts as
// given is a fault. That makes the difference between null and given visible in the result.
TEST(ReadThemeJson, NullIsAbsentOnlyForTheOptionalKeysAndTheLaterTokens) {
    expect_faults(
        version1_document,
        {
            {"no version, appearance null: passes the gate",
             [](json& d) { d["appearance"] = nullptr; }, ""},
            {"no version, appearance given", [](json& d) { d["appearance"] = "dark"; },
             std::string(kNeedsVersion2Message)},
            {"version 1, a later token given",
             [](json& d) {
                 // An explicit version 1 is held to the same rule as no version: a later token
                 // with a value is refused, and with null it passes.
                 d["schema_version"] = 1;
                 d["colors"]["success"] = "#00ff00";
             },
             std::string(kNeedsVersion2Message)},
            {"version 1, a later token null",
             [](json& d) {
                 d["schema_version"] = 1;
                 d["colors"]["success"] = nullptr;
             },
             ""},
            {"version 1, typography null", [](json& d) { d["typography"] = nullptr; }, ""},
            {"version 1, typography empty", [](json& d) { d["typography"] = json::object(); },
             std::string(kNeedsVersion2Message)},
        });
    // With version 2 the gate is open, so these rows show the value checks alone. Nothing is
    // converted: 2.0 is not an integer, 0 is not a boolean, and 4294967296 is one more than a u32
    // can hold. Null is refused for schema_version although the key itself may be left out, and an
    // empty later token is a bad colour and not an absent one.
    expect_faults(
        version2_document,
        {
            {"schema_version as a float", [](json& d) { d["schema_version"] = 2.0; },
             "invalid type: floating point `2.0`, expected u32"},
            {"schema_version negative", [](json& d) { d["schema_version"] = -1; },
             "invalid value: integer `-1`, expected u32"},
            {"schema_version past 32 bits", [](json& d) { d["schema_version"] = 4294967296u; },
             "invalid value: integer `4294967296`, expected u32"},
            {"schema_version null", [](json& d) { d["schema_version"] = nullptr; },
             "invalid type: null, expected u32"},
            {"schema_version 3", [](json& d) { d["schema_version"] = 3; },
             std::string(kUnsupportedVersionMessage)},
            {"appearance in capitals", [](json& d) { d["appearance"] = "Dark"; },
             "unknown variant `Dark`, expected `dark` or `light`"},
            {"shadows as a number", [](json& d) { d["shadows"] = 0; },
             "invalid type: integer `0`, expected a boolean"},
            {"shadows as a word", [](json& d) { d["shadows"] = "yes"; },
             "invalid type: string \"yes\", expected a boolean"},
            {"a required token null", [](json& d) { d["colors"]["accent"] = nullptr; },
             "invalid type: null, expected a string"},
            {"a later token empty", [](json& d) { d["colors"]["success"] = ""; }, kBadColour},
            {"id null", [](json& d) { d["id"] = nullptr; },
             "invalid type: null, expected a string"},
            {"colors null", [](json& d) { d["colors"] = nullptr; },
             "invalid type: null, expected struct RawColors"},
        });

    // Follows the nulls through to the finished theme: they must give the same defaults as keys
    // left out.
    json nulls = version1_document();
    nulls["shadows"] = nullptr;
    nulls["appearance"] = nullptr;
    // With appearance null the ground decides it, so white must give Light, and that in turn picks
    // the success colour filled in below.
    nulls["colors"]["background"] = "#ffffff";
    auto theme = read_theme_json(nulls);
    // ASSERT stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(theme) << theme.error();
    EXPECT_TRUE(theme->shadows);
    EXPECT_EQ(theme->appearance, ThemeAppearance::Light) << "from the white ground";
    EXPECT_EQ(theme->schema_version, 2u);
    EXPECT_EQ(theme->colors.success, "#15803d") << "completed for a light theme";
}

TEST(ReadThemeJson, TypographyForms) {
    // The field expected matters only in rows with an empty fault; the refused rows leave it at
    // its default.
    struct Case {
        const char* why;
        json typography;
        std::string fault;
        ThemeTypography expected;
    };
    // By position the order is sans, display, mono, base_size, and a short array is accepted with
    // defaults for the rest, unlike the layout and colour arrays. Two checks guard base_size: 300
    // does not fit a byte and fails as a type fault, while 21 fits but lies above 20 and fails the
    // range rule.
    const Case cases[] = {
        {"null", nullptr, "", {}},
        {"an empty object", json::object(), "", {}},
        {"an empty array", json::array(), "", {}},
        {"one font by position", json::array({"Inter"}), "", {"Inter", {}, {}, 16}},
        {"every position",
         json::array({nullptr, "Fraunces", "Iosevka", 14}),
         "",
         {{}, "Fraunces", "Iosevka", 14}},
        {"five elements",
         json::array({"A", "B", "C", 16, 1}),
         "invalid length 5, expected fewer elements in array",
         {}},
        {"base_size as a float",
         {{"base_size", 16.0}},
         "invalid type: floating point `16.0`, expected u8",
         {}},
        {"base_size null", {{"base_size", nullptr}}, "invalid type: null, expected u8", {}},
        {"base_size past a byte",
         {{"base_size", 300}},
         "invalid value: integer `300`, expected u8",
         {}},
        {"base_size outside its range", {{"base_size", 21}}, std::string(kBaseSizeMessage), {}},
        {"a font with a comma",
         {{"mono", "Fira, mono"}},
         "invalid theme font: only letters, digits, spaces, _ and - are allowed",
         {}},
        {"typography as a string",
         "Inter",
         "invalid type: string \"Inter\", expected struct ThemeTypography",
         {}},
    };
    for (const auto& c : cases) {
        json doc = version2_document();
        doc["typography"] = c.typography;
        auto theme = read_theme_json(doc);
        EXPECT_EQ(theme ? std::string() : theme.error(), c.fault) << c.why;
        // The theme is tested as well, so a row that should pass but was refused fails on its text
        // above and is not dereferenced here.
        if (theme && c.fault.empty()) {
            EXPECT_EQ(theme->typography, c.expected) << c.why;
        }
    }
}

TEST(ReadThemeJson, LayoutForms) {
    // Builds count ids ending in the given one: panels(3) is "p1", "p2", "p". Only the last can
    // break the id rule, so a row can put a bad id exactly at the 17th place.
    const auto panels = [](std::size_t count, std::string_view last = "p") {
        json list = json::array();
        for (std::size_t i = 1; i < count; ++i)
            list.push_back("p" + std::to_string(i));
        list.push_back(last);
        return list;
    };
    expect_faults(
        version2_document,
        {
            {"one key only", [](json& d) { d["layout"].erase("rightSidebar"); },
             "missing field `rightSidebar`"},
            {"null", [](json& d) { d["layout"] = nullptr; },
             "invalid type: null, expected struct ThemeLayout"},
            {"two empty lists",
             [](json& d) {
                 // Both keys must be present, but either list may be empty.
                 d["layout"] = {{"leftSidebar", json::array()}, {"rightSidebar", json::array()}};
             },
             ""},
            {"16 panels", [&](json& d) { d["layout"]["leftSidebar"] = panels(16); }, ""},
            {"17 panels", [&](json& d) { d["layout"]["leftSidebar"] = panels(17); },
             std::string(kTooManyPanelsMessage)},
            {"17 panels, the 17th bad: the panel rule first",
             [&](json& d) { d["layout"]["leftSidebar"] = panels(17, "Bad"); },
             "invalid theme panel: only a-z, 0-9, - and _ are allowed"},
            {"a number in a list",
             [](json& d) {
                 // The first element is a valid id, so the fault comes from the second, and it is
                 // a type fault, not one of the panel rules.
                 d["layout"]["rightSidebar"] = {"queue", 7};
             },
             "invalid type: integer `7`, expected a string"},
            {"the array form",
             [](json& d) {
                 // By position the left sidebar comes first and the right one second. Both must be
                 // there, as the next row shows.
                 d["layout"] = json::array({{"library"}, json::array()});
             },
             ""},
            {"the array form short", [](json& d) { d["layout"] = json::array({{"library"}}); },
             "invalid length 1, expected struct ThemeLayout with 2 elements"},
        });
}

TEST(ReadThemeJson, ColourTableForms) {
    // The first position is background, so it gets white and the other tokens a different colour.
    // Upper-case digits let the checks at the end see the lowercasing.
    const auto colour_array = [](std::size_t count) {
        json list = json::array();
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(i == 0 ? "#FFFFFF" : "#ABC");
        return list;
    };
    struct Case {
        const char* why;
        json colors;
        std::string fault;
    };
    // Positions follow the token order, with the 25 required tokens first and the six later ones
    // after them. An array may therefore stop anywhere from 25 to 31 colours; the message for a
    // short one still names the full 31.
    const Case cases[] = {
        {"the 25 required tokens by position", colour_array(25), ""},
        {"24 colours", colour_array(24),
         "invalid length 24, expected struct RawColors with 31 elements"},
        {"31 colours", colour_array(31), ""},
        {"32 colours", colour_array(32), "invalid length 32, expected fewer elements in array"},
        {"a later token null by position",
         [&] {
             // Index 25 is the first position after the required tokens, so null there counts as
             // absent.
             json list = colour_array(26);
             list[25] = nullptr;
             return list;
         }(),
         ""},
        {"a required token null by position",
         [&] {
             // Index 3 is `card-foreground`, a required token, so null is refused by position just
             // as it is by key.
             json list = colour_array(25);
             list[3] = nullptr;
             return list;
         }(),
         "invalid type: null, expected a string"},
        {"a number as a token",
         {{"background", 0}},
         "invalid type: integer `0`, expected a string"},
        {"an empty table", json::object(), "missing field `background`"},
    };
    for (const auto& c : cases) {
        json doc = version2_document();
        doc["colors"] = c.colors;
        auto theme = read_theme_json(doc);
        EXPECT_EQ(theme ? std::string() : theme.error(), c.fault) << c.why;
    }

    json by_position = version2_document();
    by_position["colors"] = colour_array(25);
    // Null makes the reader work the appearance out from the background; the base document's own
    // value would otherwise be kept.
    by_position["appearance"] = nullptr;
    auto theme = read_theme_json(by_position);
    ASSERT_TRUE(theme) << theme.error();
    EXPECT_EQ(theme->colors.background, "#ffffff") << "lowercased";
    EXPECT_EQ(theme->colors.accent, "#abc") << "short form kept, lowercased";
    EXPECT_EQ(theme->appearance, ThemeAppearance::Light);
    EXPECT_EQ(theme->colors.success, "#15803d");
    EXPECT_EQ(theme->colors.scrollbar, "#abc") << "the border";
    // The short primary "#abc" is widened to "#aabbcc" before 4d is added, while the scrollbar
    // takes over the border's short form unchanged.
    EXPECT_EQ(theme->colors.selection, "#aabbcc4d") << "the primary with alpha 4d";
}

TEST(ReadThemeJson, TheArrayOfElevenReadsLikeTheObject) {
    // at() throws on a key that is not there, so this also relies on the writer putting out all
    // eleven keys.
    const json object = version2_document();
    json array = json::array();
    for (const char* key : {"schema_version", "id", "name", "appearance", "radius", "density",
                            "shadows", "artwork_accent", "typography", "colors", "layout"})
        array.push_back(object.at(key));
    auto from_object = read_theme_json(object);
    auto from_array = read_theme_json(array);
    ASSERT_TRUE(from_object) << from_object.error();
    ASSERT_TRUE(from_array) << from_array.error();
    EXPECT_EQ(*from_array, *from_object);

    // Dropping the last element removes the layout. Unlike typography, the document array has no
    // optional tail.
    json ten = array;
    ten.erase(ten.size() - 1);
    EXPECT_EQ(fault_of(ten), "invalid length 10, expected struct RawTheme with 11 elements");
    json twelve = array;
    // The extra element is null and still refused: the length counts, not the value.
    twelve.push_back(nullptr);
    EXPECT_EQ(fault_of(twelve), "invalid length 12, expected fewer elements in array");
    // Only the start is compared, as the rest of the text depends on the value's type. The boolean
    // below stands for the full form.
    for (const json& other : {json(nullptr), json(3), json(true), json("theme")})
        EXPECT_EQ(fault_of(other).rfind("invalid type: ", 0), 0u) << other.dump();
    EXPECT_EQ(fault_of(json(true)), "invalid type: boolean `true`, expected struct RawTheme");
}

TEST(ReadThemeJson, WhatWasWrittenReadsBackEqual) {
    // Every optional setting is moved off its default, so a key the writer drops or the reader
    // skips would show as a difference. The display font and the right sidebar stay empty to cover
    // that form as well.
    Theme theme;
    theme.id = "round-trip";
    // The name has no spaces at its ends, since the reader trims them and the comparison would
    // then fail.
    theme.name = "Quote \" and \\ back";
    theme.appearance = ThemeAppearance::Light;
    theme.density = ThemeDensity::Spacious;
    theme.shadows = false;
    theme.artwork_accent = ArtworkAccent::Strong;
    theme.typography = {"Inter", {}, "Iosevka", 18};
    // The colours are already in lower case, the form the reader returns.
    for (const auto& token : theme_color_tokens())
        theme.colors.*token.member = "#aabbcc80";
    theme.layout = {{"library", "queue"}, {}};
    std::string text;
    serialize_theme(theme, text);
    auto read = read_theme_json(json::parse(text));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, theme);
}

}  // namespace
}  // namespace zuno::domain
