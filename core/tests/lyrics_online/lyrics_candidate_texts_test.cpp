// The parts of a manual online lyrics search that need no network, as tables: the preview a
// candidate shows of its parsed lyrics, and the title and artist that are searched for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/core/lyrics_online/lyrics_candidate_texts.hpp"
#include "zuno/lyrics/parse.hpp"

namespace zuno::core::lyrics_online {
namespace {

// With "é", which takes two bytes in UTF-8, 130 copies make 260 bytes but 130 characters, so the
// row built from it can tell a cut by characters from a cut by bytes.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST(LyricsCandidatePreview, FirstSixNonBlankLinesTrimmedAndCut) {
    struct Row {
        std::string text;
        std::string preview;
        const char* reason;
    };
    // Blank lines do not use up the limit of six. In the row of ten numbers, counting blanks would
    // end the preview at "3", while the expected text reaches "6". The cut at 120 applies to a
    // single line, not to the preview as a whole.
    const std::vector<Row> rows = {
        {"", "", "no lyrics: an empty preview"},
        {"[00:01.00]<00:01.00>Hello <00:01.50>there\n[00:02.00]  world  \n", "Hello there\nworld",
         "time and word tags gone, each line trimmed"},
        {"[ar:Band]\n[ti:Song]\nonly line\n", "only line", "meta tags are no lines"},
        {"1\n\n2\n\n3\n\n4\n\n5\n\n6\n\n7\n\n8\n\n9\n\n10\n", "1\n2\n3\n4\n5\n6",
         "ten lines with blanks between: the first six non-blank"},
        {"[00:01.00]\n[00:02.00]   \n[00:03.00]x\n", "x", "blank timed lines skipped"},
        {repeated("a", 300) + "\n", repeated("a", 120), "a long line cut to 120 characters"},
        {repeated("é", 130) + "\n", repeated("é", 120), "counted in characters, not bytes"},
        {"one\ntwo\n", "one\ntwo", "no line feed at the end"},
    };
    for (const auto& row : rows) {
        // The text goes through the real parser first, so a change in how parse_lrc treats tags or
        // blank timed lines can fail these rows as well.
        EXPECT_EQ(lyrics_candidate_preview(zuno::lyrics::parse_lrc(row.text)), row.preview)
            << row.reason;
    }
}

TEST(LyricsSearchTexts, TypedTextsFirstThenTheTracksOwn) {
    domain::Track track;
    track.title = "Own Title";
    track.artist = "Own Artist";
    track.album_artist = "Album Artist";
    // Each variant is a copy of an earlier track, so the order counts: no_artists starts from
    // blank_artist and therefore lacks both names, while untitled starts from the full track and
    // keeps its artist.
    domain::Track blank_artist = track;
    blank_artist.artist = "  ";
    domain::Track no_artists = blank_artist;
    no_artists.album_artist.reset();
    domain::Track untitled = track;
    untitled.title.clear();
    struct Row {
        std::optional<std::string> title;
        std::optional<std::string> artist;
        // Points at one of the locals above, which have to outlive the table.
        const domain::Track* track;
        LyricsSearchTexts texts;
        const char* reason;
    };
    // An absent text, an empty one and one of white space all end in the same fallback, and title
    // and artist fall back independently of each other.
    const std::vector<Row> rows = {
        {std::nullopt, std::nullopt, &track, {"Own Title", "Own Artist"}, "nothing typed"},
        {"  word  ", std::nullopt, &track, {"word", "Own Artist"}, "a typed title trimmed"},
        {" \t ",
         std::nullopt,
         &track,
         {"Own Title", "Own Artist"},
         "a typed title of spaces: the track's"},
        {"", "", &track, {"Own Title", "Own Artist"}, "empty typed texts: the track's"},
        {std::nullopt,
         " Other ",
         &track,
         {"Own Title", "Other"},
         "a typed artist replaces the track's"},
        {std::nullopt,
         std::nullopt,
         &blank_artist,
         {"Own Title", "Album Artist"},
         "a blank artist: the album artist"},
        {std::nullopt, std::nullopt, &no_artists, {"Own Title", ""}, "no artist at all"},
        {std::nullopt,
         std::nullopt,
         &untitled,
         {"", "Own Artist"},
         "no title: empty, so nothing is sent"},
        {"\x01\x02",
         std::nullopt,
         &track,
         {"\x01\x02", "Own Artist"},
         "control characters are not white space: the cleaning after drops them"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(lyrics_search_texts(row.title, row.artist, *row.track), row.texts) << row.reason;
    }
}

}  // namespace
}  // namespace zuno::core::lyrics_online
