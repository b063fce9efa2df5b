/*
 * Checks the three steps that prepare user-supplied names for a search: quoting a phrase, cleaning
 * a track query and cleaning a query that also has a duration. Cleaning turns values that say
 * nothing, such as a blank album or a duration of 0, into absent ones. Artist and title are plain
 * texts and become empty instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuno/online/text/query_texts.hpp"

namespace zuno::online {
namespace {

TEST(QuoteQueryPhrase, OnlyQuotesAndBackslashesAreEscaped) {
    const struct {
        std::string input;
        std::string expected;
        const char* reason;
    } cases[] = {
        {"", "\"\"", "the empty text is two double quotes"},
        {"a\"b\\c", "\"a\\\"b\\\\c\"", "a quote and a backslash each get a backslash"},
        {"\\\"", "\"\\\\\\\"\"", "a backslash before a quote cannot escape the closing quote"},
        {"AC/DC: *live* (1979) 'x'", "\"AC/DC: *live* (1979) 'x'\"",
         "the query language's other signs stay"},
        {"Sigur R\u00F3s", "\"Sigur R\u00F3s\"", "non-ASCII text stays"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quote_query_phrase(c.input), c.expected) << c.reason;
    }
}

// Blankness is judged after cleaning, so an album made of zero-width characters counts as blank
// just like one of spaces.
TEST(CleanTrackQuery, EachFieldIsCleanedAndABlankAlbumIsAbsent) {
    const struct {
        TrackQuery input;
        TrackQuery expected;
        const char* reason;
    } cases[] = {
        {{"  The   Band ", "Title\t(Live)\n", " Abbey\u200B Road "},
         {"The Band", "Title (Live)", "Abbey Road"},
         "every field is cleaned"},
        {{"A", "T", "   "}, {"A", "T", std::nullopt}, "an album of spaces becomes absent"},
        {{"A", "T", "\u200B\u2060"}, {"A", "T", std::nullopt}, "an album of invisibles too"},
        {{"   ", " ", std::nullopt},
         {"", "", std::nullopt},
         "a blank artist or title stays an empty text"},
        {{std::string(300, 'a'), std::string(300, 't'), std::string(300, 'b')},
         {std::string(200, 'a'), std::string(200, 't'), std::string(200, 'b')},
         "each field has a budget of 200"},
    };
    for (const auto& c : cases) {
        const TrackQuery cleaned = clean_track_query(c.input);
        EXPECT_EQ(cleaned.artist, c.expected.artist) << c.reason;
        EXPECT_EQ(cleaned.title, c.expected.title) << c.reason;
        // Compares optionals, so an album that is present but empty does not pass for an absent
        // one.
        EXPECT_EQ(cleaned.album, c.expected.album) << c.reason;
    }
}

// The text fields must come out as clean_track_query leaves them; the duration has a rule of its
// own, with 1 as the smallest value that stays.
TEST(CleanLrclibQuery, ADurationOfZeroIsAbsent) {
    const struct {
        LrclibQuery input;
        LrclibQuery expected;
        const char* reason;
    } cases[] = {
        {{"A", "T", std::nullopt, 0u},
         {"A", "T", std::nullopt, std::nullopt},
         "duration 0 is absent"},
        {{"A", "T", std::nullopt, 215u}, {"A", "T", std::nullopt, 215u}, "a duration stays"},
        {{"A", "T", std::nullopt, std::nullopt},
         {"A", "T", std::nullopt, std::nullopt},
         "an absent duration stays absent"},
        {{" A ", "\u202ET", "   ", 1u},
         {"A", "T", std::nullopt, 1u},
         "the texts are cleaned as for a track query"},
    };
    for (const auto& c : cases) {
        const LrclibQuery cleaned = clean_lrclib_query(c.input);
        EXPECT_EQ(cleaned.artist, c.expected.artist) << c.reason;
        EXPECT_EQ(cleaned.title, c.expected.title) << c.reason;
        EXPECT_EQ(cleaned.album, c.expected.album) << c.reason;
        // An optional holding 0 differs from an empty one, which is the very difference the first
        // row needs.
        EXPECT_EQ(cleaned.duration_secs, c.expected.duration_secs) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::online
