/*
 * Table tests for the text rules that group albums: reducing a title to its group key, recognising
 * a disc marker on its own, and recognising a various-artists name. Each table is a list of inputs
 * with the exact result, and a failure prints the reason or the input. The key cases use markers
 * inside brackets or after a dash, while the marker cases test the bare text that would stand
 * there.
 */
#include <gtest/gtest.h>

#include "catalog/grouping_keys.hpp"

namespace zuno::store::catalog {
namespace {

// The reason is printed when a case fails, so it should say which rule the row covers.
struct KeyCase {
    const char* reason;
    const char* title;
    const char* expected;
};

// Markers come off the end one at a time until the last group is no marker or nothing would
// remain. "(Disc 1) - CD 2" loses the dash part, then keeps "(Disc 1)" because removing it would
// leave an empty title. Only a title of white space alone gives an empty key, here including the
// no-break space C2 A0.
TEST(AlbumGroupKey, CollapsesWhiteSpaceAndRemovesTrailingDiscMarkers) {
    const KeyCase cases[] = {
        {"white space collapsed and trimmed", "  Live   at  Home  ", "Live at Home"},
        {"only white space gives the empty title", " \t\xC2\xA0 ", ""},
        {"round brackets", "Live at Home (Disc 1)", "Live at Home"},
        {"square brackets", "Live at Home [CD 2]", "Live at Home"},
        {"curly brackets with #", "Live at Home {disk#3}", "Live at Home"},
        {"no space before the bracket", "Live at Home(Disc 1)", "Live at Home"},
        {"dash separator with of", "Live at Home - Disc 2 of 3", "Live at Home"},
        {"markers removed repeatedly", "Live at Home (Disc 1) (Disc 2)", "Live at Home"},
        {"a last group that is no marker stops the search", "Live at Home (Disc 1) [Deluxe]",
         "Live at Home (Disc 1) [Deluxe]"},
        {"an earlier non-marker group stays", "Live at Home [Deluxe] (Disc 1)",
         "Live at Home [Deluxe]"},
        {"nothing would remain", "(Disc 1)", "(Disc 1)"},
        {"nothing would remain before the dash", "(Disc 1) - CD 2", "(Disc 1)"},
        {"cd without digits", "Live at Home (CD)", "Live at Home (CD)"},
        {"four digits", "Live at Home (Disc 1000)", "Live at Home (Disc 1000)"},
        {"a word number", "Live at Home (Disc One)", "Live at Home (Disc One)"},
        {"of without a count", "Live at Home (Disc 1 of)", "Live at Home (Disc 1 of)"},
        {"part is no disc", "Live at Home - Part 1", "Live at Home - Part 1"},
        {"a marker needs a bracket or dash", "Live at Home CD1", "Live at Home CD1"},
        {"slash with spaces", "Live at Home (disc 01 / 02)", "Live at Home"},
        {"dot separator after a dash", "Live at Home - cd.3", "Live at Home"},
        {"case is kept", "LIVE AT HOME (DISC 1)", "LIVE AT HOME"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(album_group_key(c.title), c.expected) << c.reason;
}

TEST(DiscMarker, ReadsTheMarkerForms) {
    struct Case {
        const char* text;
        bool expected;
    };
    // The word, an optional separator and a number are required, with an optional total after "of"
    // or a slash. Four digits fail in the total as they do in the number, and a tab is not
    // accepted as a separator although spaces are.
    const Case cases[] = {{"Disc 1", true},
                          {"disk.2", true},
                          {"CD#3", true},
                          {"cd1", true},
                          {"Disc 01 of 12", true},
                          {"disc 1/2", true},
                          {" disc 7 ", true},
                          {"disc", false},
                          {"cd", false},
                          {"disc\t1", false},
                          {"disc 1 of 1000", false},
                          {"disc 1 2", false},
                          {"dvd 1", false},
                          {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(is_disc_marker(c.text), c.expected) << c.text;
}

TEST(VariousArtists, RecognisesTheNineNamesOnly) {
    struct Case {
        const char* name;
        bool expected;
    };
    // Names match whole, after trimming and with case ignored, also for the non-ASCII Á. "V.A"
    // without its last dot and a name with a volume suffix therefore fail.
    const Case cases[] = {{" V.A. ", true},
                          {"VA", true},
                          {"Various Artists", true},
                          {"VARIOS ARTISTAS", true},
                          {"Vários Artistas", true},
                          {"VÁRIOS ARTISTAS", true},
                          {"Artistas Variados", true},
                          {"v/a", true},
                          {"Diversos", true},
                          {"Various", true},
                          {"Various Artist", false},
                          {"V.A", false},
                          {"Various Artists Vol. 2", false},
                          {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(is_various_artists(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace zuno::store::catalog
