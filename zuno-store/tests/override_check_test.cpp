/*
 * Runs tables of inputs through the two checks an override passes: one cleans a single text, the
 * other judges a whole value by the rules of its field. Both return the value to keep, which may
 * differ from the one given, or nothing when it is refused. An empty text, an empty list and an
 * absent number are values of their own and not refusals, so the tables keep them apart from
 * std::nullopt.
 */
#include <gtest/gtest.h>

#include "zuno/store/override_check.hpp"

namespace zuno::store {
namespace {

// A text of 300 such characters has 600 bytes, so a limit counted in bytes would refuse the row
// that must pass.
std::string chars(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += "é";  // two bytes: the limit counts characters
    return out;
}

TEST(CleanOverrideText, TrimsAndRefuses) {
    // The row of 300 characters between two spaces has 302 before trimming, so the limit applies
    // to the trimmed text. Spaces alone give an empty text here, as refusing that is left to the
    // field. The joiners U+200C and U+200D pass although U+200B and U+200E beside them do not, and
    // a leading U+FEFF is refused, not trimmed.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"  Song  ", "Song"},
        {"\u3000Song\u00A0", "Song"},  // Unicode White_Space at the ends
        {"   ", ""},
        {"a\tb", std::nullopt},
        {"a\nb", std::nullopt},
        {"a\x7F", std::nullopt},
        {"a\u0085b", std::nullopt},
        {" " + chars(300) + " ", chars(300)},
        {chars(301), std::nullopt},
        {"a\u200Bb", std::nullopt},
        {"a\u200Eb", std::nullopt},
        {"a\u202Eb", std::nullopt},
        {"a\u2060b", std::nullopt},
        {"a\u2066b", std::nullopt},
        {"a\u2069b", std::nullopt},
        {"\uFEFFa", std::nullopt},
        {"a\u200Db", "a\u200Db"},
        {"a\u200Cb", "a\u200Cb"},
        {"a\u2065b", "a\u2065b"},
        {"a\xFF", std::nullopt},  // not UTF-8
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(clean_override_text(input), expected) << input;
}

TEST(CheckOverrideValue, ByField) {
    using F = OverrideField;
    using V = std::optional<OverrideValue>;
    struct Case {
        const char* reason;
        OverrideField field;
        OverrideValue value;
        V expected;
    };
    // Dropping repeats would leave one entry, so this list is refused only if the entries are
    // counted first; the row with 32 shows the largest count that passes.
    const std::vector<std::string> thirty_three(33, "Rock");
    const Case cases[] = {
        {"title trimmed", F::Title, OverrideText{" Song "}, OverrideText{"Song"}},
        {"title of spaces refused", F::Title, OverrideText{"  "}, std::nullopt},
        {"title with a zero-width space refused", F::Title, OverrideText{"a\u200Bb"}, std::nullopt},
        {"album loses a trailing disc marker", F::Album, OverrideText{"Greatest  Hits (Disc 2)"},
         OverrideText{"Greatest Hits"}},
        {"album of spaces is empty", F::Album, OverrideText{"   "}, OverrideText{""}},
        {"album artist may be empty", F::AlbumArtist, OverrideText{" "}, OverrideText{""}},
        {"three spellings of one artist give the first", F::Artists,
         OverrideList{{" Björk", "BJÖRK ", "björk", "Sigur Rós"}},
         OverrideList{{"Björk", "Sigur Rós"}}},
        {"artists all empty refused", F::Artists, OverrideList{{"", "  "}}, std::nullopt},
        {"genres all empty is an empty list", F::Genres, OverrideList{{"", "  "}},
         OverrideList{{}}},
        {"one refused entry refuses the list", F::Genres, OverrideList{{"Rock", "a\tb"}},
         std::nullopt},
        {"33 entries refused before repeats are dropped", F::Genres, OverrideList{thirty_three},
         std::nullopt},
        {"32 repeats give one", F::Genres, OverrideList{std::vector<std::string>(32, "Rock")},
         OverrideList{{"Rock"}}},
        {"year 0", F::Year, OverrideNumber{0}, std::nullopt},
        {"year 1", F::Year, OverrideNumber{1}, OverrideNumber{1}},
        {"year 9999", F::Year, OverrideNumber{9999}, OverrideNumber{9999}},
        {"year 10000", F::Year, OverrideNumber{10000}, std::nullopt},
        {"year absent clears", F::Year, OverrideNumber{std::nullopt}, OverrideNumber{std::nullopt}},
        {"disc number -1", F::DiscNo, OverrideNumber{-1}, std::nullopt},
        {"track number 12", F::TrackNo, OverrideNumber{12}, OverrideNumber{12}},
        {"compilation flag kept", F::Compilation, OverrideFlag{true}, OverrideFlag{true}},
        {"a text for year", F::Year, OverrideText{"1999"}, std::nullopt},
        {"a flag for title", F::Title, OverrideFlag{true}, std::nullopt},
        {"a list for album", F::Album, OverrideList{{"a"}}, std::nullopt},
        {"a text for artists", F::Artists, OverrideText{"a"}, std::nullopt},
        {"a number for compilation", F::Compilation, OverrideNumber{1}, std::nullopt},
    };
    // Comparing the variants checks the kind as well as the content, so a right number returned as
    // a text would fail.
    for (const auto& c : cases)
        EXPECT_EQ(check_override_value(c.field, c.value), c.expected) << c.reason;
}

}  // namespace
}  // namespace zuno::store
