/*
 * Feeds cue sheet bytes to parse_cue_sheet and compares the resulting CueSheet, mostly as a whole
 * value, so a text that lands in the wrong place fails as surely as a missing one. The sheets are
 * built from lines by sheet(), and the expected values by track(), one_file() and album_sheet().
 * The parser works as a state machine: FILE opens a file, TRACK opens a track in it, and later
 * commands apply to whichever is open. Refused commands, size limits, text cleaning and
 * first-or-last precedence are each checked through what they leave in the sheet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/domain/cue/cue_sheet.hpp"

namespace zuno::domain::cue {
namespace {

// Joins lines with the given line end (the last line gets one too).
std::string sheet(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string out;
    for (const auto& line : lines) {
        out += line + end;
    }
    return out;
}

// Fields not passed stay unset, so comparing with the result also proves that the parser set
// nothing extra.
CueTrack track(std::uint8_t number, std::optional<std::uint64_t> start = std::nullopt,
               std::optional<std::string> title = std::nullopt) {
    CueTrack t;
    t.number = number;
    t.start_ms = start;
    t.title = std::move(title);
    return t;
}

// The common shape of a real sheet: album texts, one file, two tracks.
const std::vector<std::string> kAlbum = {
    "REM GENRE Rock",           "REM DATE 1999",
    "PERFORMER \"The Band\"",   "TITLE \"Live Album\"",
    "FILE \"Album.flac\" WAVE", "  TRACK 01 AUDIO",
    "    TITLE \"Opening\"",    "    PERFORMER \"The Band\"",
    "    INDEX 01 00:00:00",    "  TRACK 02 AUDIO",
    "    TITLE \"Second\"",     "    INDEX 00 03:10:00",
    "    INDEX 01 03:12:40",
};

// The value kAlbum must parse to. Track 2 starts at 03:12:40, which is 192 seconds plus 40 of 75
// frames, or 192,533 ms; its INDEX 00 at 03:10:00 is not the start. It has no performer of its own
// and does not inherit the album's.
CueSheet album_sheet() {
    CueSheet s;
    s.title = "Live Album";
    s.performer = "The Band";
    s.date = "1999";
    s.genre = "Rock";
    CueTrack first = track(1, 0, "Opening");
    first.performer = "The Band";
    s.files.push_back({"Album.flac", {first, track(2, 192'533, "Second")}});
    return s;
}

struct SheetCase {
    const char* reason;
    std::string bytes;
    CueSheet expected;
};

CueSheet one_file(std::string name, std::vector<CueTrack> tracks) {
    CueSheet s;
    s.files.push_back({std::move(name), std::move(tracks)});
    return s;
}

TEST(CueSheetParser, RealWorldShapes) {
    // The expected names are UTF-8 whatever the input encoding was. In the mixed name the bytes C3
    // A9 turn into the two characters U+00C3 and U+00A9, because a single invalid byte switches
    // the decoding of the whole sheet and not just of that character.
    CueSheet cafe_1252 = one_file("Caf\u00E9.flac", {track(1, 0)});
    CueSheet mixed = one_file("Caf\u00E9 \u00C3\u00A9.flac", {track(1, 0)});
    CueSheet title_only = one_file("a.flac", {track(1, 0, "Hello World")});

    // Each row pairs raw bytes with the complete sheet expected from them. Input without a usable
    // command gives an empty sheet rather than an error.
    const SheetCase cases[] = {
        {"LF line ends", sheet(kAlbum), album_sheet()},
        {"CR LF line ends read like LF", sheet(kAlbum, "\r\n"), album_sheet()},
        {"a UTF-8 byte-order mark changes nothing", "\xEF\xBB\xBF" + sheet(kAlbum, "\r\n"),
         album_sheet()},
        {"no line end after the last line", sheet(kAlbum).substr(0, sheet(kAlbum).size() - 1),
         album_sheet()},
        {"one byte E9 reads the whole sheet as Windows-1252",
         sheet({"FILE \"Caf\xE9.flac\" WAVE", "TRACK 1 AUDIO", "INDEX 01 00:00:00"}), cafe_1252},
        {"a UTF-8 e acute beside a Windows-1252 byte reads as two characters",
         sheet({"FILE \"Caf\xE9 \xC3\xA9.flac\" WAVE", "TRACK 1 AUDIO", "INDEX 01 00:00:00"}),
         mixed},
        {"lower-case keywords count",
         sheet({"file \"a.flac\" wave", "track 1 audio", "index 01 00:00:00",
                "title \"Hello World\""}),
         title_only},
        {"an unquoted value is its first word",
         sheet({"FILE a.flac WAVE", "TRACK 1 AUDIO", "TITLE Hello World", "INDEX 01 00:00:00",
                "TITLE \"Hello World\""}),
         title_only},
        {"a keyword with a non-ASCII letter is not upper-cased",
         sheet({"FILE \"a.flac\" WAVE", "TRACK 1 AUDIO", "INDEX 01 00:00:00", "T\u00CDTLE \"x\"",
                "t\u00EDtle \"y\""}),
         one_file("a.flac", {track(1, 0)})},
        {"blank lines, tabs and unknown keywords are skipped",
         sheet({"CATALOG 0000000000000", "", "\t", "FILE \"a.flac\" WAVE", "FLAGS DCP",
                "TRACK 01 AUDIO", "PREGAP 00:02:00", "INDEX\t01\t00:00:00", "POSTGAP 00:01:00"}),
         one_file("a.flac", {track(1, 0)})},
        {"nothing usable gives an empty sheet", sheet({"garbage", "\x01\x02"}), CueSheet{}},
        {"empty content", "", CueSheet{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_cue_sheet(c.bytes), c.expected) << c.reason;
    }
}

TEST(CueSheetParser, FileAndTrackRefusals) {
    // One complete file with one track. Each refused FILE line is appended after it, followed by a
    // track that must not be added to ok.flac: a refused FILE still closes the file before it.
    const std::vector<std::string> good = {"FILE \"ok.flac\" WAVE", "TRACK 1 AUDIO",
                                           "INDEX 01 00:00:00"};
    const char* refused_files[] = {
        "FILE \"..\\a.flac\" WAVE",  // a backslash path
        "FILE \"sub/a.flac\" WAVE",  // a slash path
        "FILE \"..\" WAVE",          // the parent folder
        "FILE \".\" WAVE",           // the folder itself
        "FILE \"\" WAVE",            // no name
        "FILE",                      // no argument at all
    };
    for (const char* refused : refused_files) {
        auto lines = good;
        lines.push_back(refused);
        lines.push_back("TRACK 2 AUDIO");  // no open file: added nowhere
        lines.push_back("INDEX 01 00:10:00");
        lines.push_back("TITLE \"lost\"");
        EXPECT_EQ(parse_cue_sheet(sheet(lines)), one_file("ok.flac", {track(1, 0)})) << refused;
    }

    // The number has to fit 0 to 255 and may carry a plus sign or leading zeros, and the type word
    // must be AUDIO in either case. Words after the type are ignored. The number column is not
    // read for refused rows.
    const struct {
        const char* line;
        bool accepted;
        std::uint8_t number;
    } tracks[] = {
        {"TRACK 0 AUDIO", true, 0},
        {"TRACK 255 AUDIO", true, 255},
        {"TRACK +7 AUDIO", true, 7},
        {"TRACK 007 audio", true, 7},
        {"TRACK 1 AUDIO extra words", true, 1},
        {"TRACK 256 AUDIO", false, 0},
        {"TRACK -1 AUDIO", false, 0},
        {"TRACK 1A AUDIO", false, 0},
        {"TRACK + AUDIO", false, 0},
        {"TRACK 1", false, 0},
        {"TRACK 01 MODE1/2352", false, 0},
    };
    for (const auto& t : tracks) {
        const CueSheet parsed =
            parse_cue_sheet(sheet({"FILE \"a.flac\" WAVE", t.line, "INDEX 01 00:00:01"}));
        // The file is kept even when its only track is refused.
        ASSERT_EQ(parsed.files.size(), 1u);
        if (t.accepted) {
            ASSERT_EQ(parsed.files[0].tracks.size(), 1u) << t.line;
            EXPECT_EQ(parsed.files[0].tracks[0].number, t.number) << t.line;
            // One frame is 1000/75 = 13.33 ms, rounded to 13. The value also shows that the INDEX
            // line reached the accepted track.
            EXPECT_EQ(parsed.files[0].tracks[0].start_ms, 13u) << t.line;
        } else {
            EXPECT_TRUE(parsed.files[0].tracks.empty()) << t.line;
        }
    }
}

TEST(CueSheetParser, DataTrackClearsTheCurrentTrack) {
    // If the data track left track 1 current, the title and songwriter would land there. The late
    // INDEX alone would not show it, since the first INDEX 01 of a track wins.
    const CueSheet parsed = parse_cue_sheet(
        sheet({"FILE \"a.bin\" BINARY", "TRACK 01 AUDIO", "INDEX 01 00:00:00",
               "TRACK 02 MODE1/2352", "TITLE \"Data\"", "INDEX 01 10:00:00", "SONGWRITER \"x\""}));
    // The title is neither track 1's nor (a track exists) the album's.
    EXPECT_EQ(parsed, one_file("a.bin", {track(1, 0)}));
}

TEST(CueSheetParser, LimitsOfFilesTracksLinesAndValues) {
    // The 100th FILE is refused and the tracks after it go nowhere.
    std::vector<std::string> many_files;
    // One file more than the limit, each with a single track.
    for (int i = 1; i <= 100; ++i) {
        many_files.push_back("FILE \"f" + std::to_string(i) + ".flac\" WAVE");
        many_files.push_back("TRACK 1 AUDIO");
    }
    const CueSheet files = parse_cue_sheet(sheet(many_files));
    ASSERT_EQ(files.files.size(), 99u);
    EXPECT_EQ(files.files.back().name, "f99.flac");
    // Still one track: the TRACK after the refused 100th FILE was not added to f99.flac as a
    // second.
    EXPECT_EQ(files.files.back().tracks.size(), 1u);

    // The 100th TRACK of one file is refused; its INDEX and TITLE do not reach the 99th.
    std::vector<std::string> many_tracks = {"FILE \"a.flac\" WAVE"};
    // The limit is on how many tracks a file has, not on their numbers; TRACK 255 is accepted in a
    // file with room.
    for (int i = 1; i <= 99; ++i) {
        many_tracks.push_back("TRACK " + std::to_string(i) + " AUDIO");
    }
    many_tracks.insert(many_tracks.end(),
                       {"TRACK 100 AUDIO", "INDEX 01 01:00:00", "TITLE \"hundredth\""});
    const CueSheet tracks = parse_cue_sheet(sheet(many_tracks));
    ASSERT_EQ(tracks.files[0].tracks.size(), 99u);
    // track(99) has neither start nor title, so equality proves that the lines after the refused
    // TRACK were dropped.
    EXPECT_EQ(tracks.files[0].tracks.back(), track(99));

    // Line 20,001 changes nothing, however well formed.
    std::vector<std::string> long_sheet(19'999, "REM COMMENT filler");
    long_sheet.push_back("TITLE \"line 20000\"");
    long_sheet.push_back("PERFORMER \"line 20001\"");
    const CueSheet lines = parse_cue_sheet(sheet(long_sheet));
    EXPECT_EQ(lines.title, "line 20000");
    EXPECT_EQ(lines.performer, std::nullopt);

    // CR-only line ends make one line, cut at 4,096 characters: only its first command counts.
    std::string cr_only = "TITLE \"Album\"\rPERFORMER \"Band\"\rFILE \"a.flac\" WAVE\r";
    // A lone CR does not end a line, so the closing quote of the title is followed by text that is
    // ignored, including the PERFORMER and FILE commands.
    const CueSheet cr = parse_cue_sheet(cr_only);
    EXPECT_EQ(cr.title, "Album");
    EXPECT_EQ(cr.performer, std::nullopt);
    EXPECT_TRUE(cr.files.empty());
    // The cut counts characters, not bytes: an unclosed quoted value of 4,090 two-byte
    // characters keeps what fits in the line's 4,096 characters, then the value's 300.
    std::string wide_line = "TITLE \"" + [] {
        std::string s;
        for (int i = 0; i < 4'090; ++i)
            s += "\u00E9";
        return s;
    }() + "\rPERFORMER \"x\"";
    // TITLE, the space and the quote take 7 characters, which leaves room for 4,089 of the 4,090
    // letters. The value limit then keeps 300 of them.
    const CueSheet wide = parse_cue_sheet(wide_line);
    ASSERT_TRUE(wide.title.has_value());
    EXPECT_EQ(wide.title->size(), 600u);  // 300 characters of 2 bytes
    EXPECT_EQ(wide.performer, std::nullopt);

    // A command that starts past character 4,096 of a CR-only sheet is cut away.
    std::string late = std::string(4'095, ' ') + "x\rTITLE \"late\"";
    // The 4,095 spaces and the x fill the 4,096 characters exactly, so the cut falls before the
    // TITLE.
    EXPECT_EQ(parse_cue_sheet(late).title, std::nullopt);
}

TEST(CueSheetParser, ValuesAndTheirCleaning) {
    const std::string long_value(500, 'v');
    // Each line is parsed as a whole sheet without a line end. An unset title means that the
    // command changed nothing, which differs from an empty title. The control character literal is
    // split because a hex escape takes every hex digit after it and would swallow the B. In the
    // cut-before-trim row the first 300 characters are 299 letters and one space; trimming then
    // leaves 299.
    const struct {
        const char* reason;
        std::string line;
        std::optional<std::string> title;
    } cases[] = {
        {"quoted value", "TITLE \"Hello World\"", "Hello World"},
        {"no closing quote reads to the end", "TITLE \"Hello", "Hello"},
        {"text after the closing quote is ignored", "TITLE \"A\" trailing", "A"},
        {"blank quoted value changes nothing", "TITLE \"   \"", std::nullopt},
        {"empty quoted value changes nothing", "TITLE \"\"", std::nullopt},
        {"control characters are removed",
         "TITLE \"A\x01"
         "B\x7F"
         "C\"",
         "ABC"},
        {"C1 controls are removed too", "TITLE \"A\u0085B\"", "AB"},
        {"500 characters keep their first 300", "TITLE \"" + long_value + "\"",
         std::string(300, 'v')},
        {"the cut comes before the trim", "TITLE \"" + std::string(299, 'v') + " tail\"",
         std::string(299, 'v')},
        {"Unicode white space is trimmed", "TITLE \"\u3000Song\u00A0\"", "Song"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_cue_sheet(c.line).title, c.title) << c.reason;
    }
}

TEST(CueSheetParser, WhichTextGoesWhere) {
    // Precedence depends on the field. The album title, REM GENRE and INDEX 01 keep their first
    // value, while a track's TITLE takes the last one. The second file repeats the outside-a-track
    // commands after a track already exists, where they no longer belong to the album.
    const CueSheet parsed = parse_cue_sheet(sheet({
        "TITLE \"Album\"",
        "TITLE \"Second album title\"",  // the first sheet-level one wins
        "FILE \"a.flac\" WAVE",
        "TITLE \"Before any track\"",  // no track yet, but the album title is set: ignored
        "TRACK 1 AUDIO",
        "TITLE \"One\"",
        "TITLE \"One, renamed\"",  // replaces
        "SONGWRITER \"Writer\"",
        "ISRC USABC9900001",
        "INDEX 01 00:00:00",
        "INDEX 01 00:05:00",  // the first INDEX 01 wins
        "REM GENRE Progressive Rock",
        "REM GENRE \"Jazz\"",  // the first REM GENRE wins
        "FILE \"b.flac\" WAVE",
        "TITLE \"After a track, outside one\"",
        "PERFORMER \"Also ignored\"",
        "SONGWRITER \"No track\"",
        "rem date 1999",
        "REM COMMENT \"x\"",
        "TRACK 2 AUDIO",
        "INDEX 001 00:01:00",  // only "1" or "01"
        "INDEX 00 00:00:00",   // the pregap
        "INDEX 1 0:2:0",
    }));
    EXPECT_EQ(parsed.title, "Album");
    // No album performer was set earlier, so this is not a case of the first one winning: the
    // later PERFORMER is ignored because a track already exists.
    EXPECT_EQ(parsed.performer, std::nullopt);
    // Unquoted, so only the first word counts; the quoted form at the end of the test keeps both
    // words.
    EXPECT_EQ(parsed.genre, "Progressive");
    EXPECT_EQ(parsed.date, "1999");
    ASSERT_EQ(parsed.files.size(), 2u);
    CueTrack one = track(1, 0, "One, renamed");
    one.songwriter = "Writer";
    one.isrc = "USABC9900001";
    EXPECT_EQ(parsed.files[0].tracks, std::vector<CueTrack>{one});
    // The start tells which line was read: INDEX 001 would give 1,000, INDEX 00 would give 0, and
    // INDEX 1 at 0:2:0 gives 2,000.
    EXPECT_EQ(parsed.files[1].tracks, std::vector<CueTrack>{track(2, 2'000)});

    EXPECT_EQ(parse_cue_sheet("REM GENRE \"Progressive Rock\"").genre, "Progressive Rock");
}

}  // namespace
}  // namespace zuno::domain::cue
