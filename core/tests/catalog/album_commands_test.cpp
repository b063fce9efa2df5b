// albums_page and album_page through the headless host over a real library.db: the argument
// checks (nothing is read when one fails), the reply as the page receives it, the album page's
// reads in order with their cut, and real failures of each read.
#include <gtest/gtest.h>

#include <ostream>

#include "catalog_library.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::repeated_text;
using zuno::testing::TrackSpec;

// Fixture for the two album commands. A test fills the library through library() and sql(), drains
// the statement log with queries(), then invokes a command and checks both its reply and how many
// statements it started. The helpers return the parsed reply, so a test compares whole JSON values
// instead of single fields.
class AlbumCommands : public CatalogLibrary {
  protected:
    // Starts from a request the command accepts and lets `extra` win key by key: {"limit", 0}
    // replaces the 50 and leaves the other four keys alone, while a key without a default, such as
    // "text", is added. A case therefore names just what it changes.
    static json albums_args(json extra = json::object()) {
        json args = {
            {"sort", "title"}, {"dir", "asc"}, {"offset", 0}, {"limit", 50}, {"liked", false}};
        for (auto& [key, value] : extra.items()) {
            args[key] = value;
        }
        return args;
    }
    json albums(json extra = json::object()) {
        // EXPECT is used because ASSERT cannot leave a function that returns a value. After a
        // rejected command the caller still gets the reply's value, so its own checks may fail as
        // well.
        auto outcome = host().invoke("albums_page", json{{"args", albums_args(std::move(extra))}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.value();
    }
    json album(std::int64_t id) {
        auto outcome = host().invoke("album_page", json{{"albumId", id}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.value();
    }
    // Returns the whole error object, so tests compare code, message and severity together. A
    // command that resolves fails the check here, before that comparison.
    json refusal(std::string_view command, json args) {
        auto outcome = host().invoke(command, std::move(args));
        EXPECT_EQ(outcome.kind, ipc::ReplyKind::Reject) << outcome.json;
        return outcome.value();
    }
    // The statements run since the last call, without the pool's liveness probe.
    std::vector<std::string> queries() {
        std::vector<std::string> out;
        for (auto& text : statements()) {
            // Tests compare exact statement counts, so one probe left in the list would turn an
            // expected 2 into 3.
            if (text != "SELECT 1") {
                out.push_back(std::move(text));
            }
        }
        return out;
    }
    // The song must be on an album: std::stoll throws on text that does not begin with a number.
    std::int64_t album_of(std::int64_t track) {
        return std::stoll(
            sql().one("SELECT album_id FROM tracks WHERE id = " + std::to_string(track)));
    }
    // An album of `count` songs by "Big" titled "Huge", written in one statement.
    std::int64_t huge_album(std::int64_t count) {
        const auto id = library().album("Huge", "Big");
        // One counter fills the paths, which stay distinct, and the track numbers, so song i has
        // track number i. The recursion stops once i reaches `count`: 2,001 gives numbers 1 to
        // 2,001. Its first row has no condition, so a `count` below one would still write one
        // song.
        sql().exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) +
            ") INSERT INTO tracks (root_id, path, rel_path, title, album_id, track_no, codec, "
            "added_at, updated_at) SELECT 1, '/m/h' || i, 'h' || i, 'T', " +
            std::to_string(id) + ", i, 'mp3', 1, 1 FROM n");
        return id;
    }
};

// The full reply for a refused argument. It is a warning, while store_failed below is of high
// severity, and whole-object comparison keeps the two apart.
json invalid_argument(const std::string& label) {
    return {{"code", "IPC_INVALID_ARGUMENT"},
            {"message", "Invalid argument: " + label},
            {"severity", "warning"}};
}
// The code appears twice in the reply, as its own field and inside the message, so both are built
// from one parameter.
json store_failed(const std::string& code) {
    return {{"code", code},
            {"message", "database operation failed (" + code + ")"},
            {"severity", "high"}};
}

TEST_F(AlbumCommands, PageArgumentsAreCheckedBeforeAnyStatement) {
    library().add(TrackSpec("Song", "Singer", "Record"));
    // Called for its effect: the log is emptied, so the first refused case can expect it to be
    // empty.
    queries();
    // Limits are tested in pairs on both sides: offset 10,000,000 passes and 10,000,001 does not.
    // "é" takes two bytes in UTF-8, so 200 of them passing at 400 bytes shows that the text limit
    // counts characters. The last case breaks two rules at once to fix which one is reported.
    const struct {
        json extra;
        std::optional<std::string> refused;  // the label, or nothing for accepted
        const char* reason;
    } cases[] = {
        {{{"text", repeated_text("é", 200)}}, std::nullopt, "200 characters (400 bytes)"},
        {{{"text", repeated_text(" ", 201)}}, "query is too long", "201 characters, all blank"},
        {{{"genre", repeated_text("g", 501)}}, "genre is too long", "501 characters"},
        {{{"yearMin", -1}}, "year", "a year below 0"},
        {{{"yearMax", 10'000}}, "year", "a year above 9999"},
        {{{"yearMin", 1990}, {"yearMax", 1989}}, "year range", "the range upside down"},
        {{{"yearMin", 1990}, {"yearMax", 1990}}, std::nullopt, "equal years"},
        {{{"offset", -1}}, "offset", "a negative offset"},
        {{{"offset", 10'000'000}}, std::nullopt, "the deepest offset"},
        {{{"offset", 10'000'001}}, "offset", "past the deepest offset"},
        {{{"limit", 0}}, "limit", "an empty page"},
        {{{"limit", 500}}, std::nullopt, "the largest page"},
        {{{"limit", 501}}, "limit", "above the largest page"},
        {{{"text", repeated_text("a", 201)}, {"limit", 0}},
         "query is too long",
         "the text is checked first"},
    };
    for (const auto& c : cases) {
        auto outcome = host().invoke("albums_page", json{{"args", albums_args(c.extra)}});
        if (c.refused) {
            ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject) << c.reason;
            EXPECT_EQ(outcome.value(), invalid_argument(*c.refused)) << c.reason;
            // Besides checking, this call empties the log for the next case; the accepted branch
            // does the same with its count.
            EXPECT_TRUE(queries().empty()) << c.reason;
        } else {
            EXPECT_TRUE(outcome.resolved()) << c.reason << ": " << outcome.json;
            // Both statements are expected at offset 10,000,000 too, where the single album cannot
            // fill a page: an empty page does not save the count.
            EXPECT_EQ(queries().size(), 2u) << c.reason << ": the rows, then the count";
        }
    }
}

TEST_F(AlbumCommands, ThePageAsThePageReceivesIt) {
    // The artist name is split into two literals because a hex escape takes every hex digit that
    // follows. In one literal, "\xAE" would go on into the "Ba" of "Band". The three bytes are
    // U+202E, a text direction mark.
    const auto song = library().add(TrackSpec("One",
                                              "Left\xE2\x80\xAE"
                                              "Band",
                                              "Record"));
    sql().exec("UPDATE tracks SET duration_ms = 1234 WHERE id = " + std::to_string(song));
    library().cover(song, "11111111111111111111111111111111.jpg", "#111111");
    // The 200-byte title must come back as 157 bytes and a three-byte ellipsis, 160 bytes in all.
    sql().exec("UPDATE albums SET year = 2001, title = '" + repeated_text("t", 200) +
               "' WHERE id = " + std::to_string(album_of(song)));
    const auto loose = library().add(TrackSpec("Loose", "Band"));
    const auto untitled = library().album("", "Band");
    // The untitled album gets a folder so that the exact comparison below would notice if the
    // reply carried it or used it as a title.
    sql().exec("UPDATE albums SET folder = '/m/dir/' WHERE id = " + std::to_string(untitled));
    sql().exec("UPDATE tracks SET album_id = " + std::to_string(untitled) +
               " WHERE id = " + std::to_string(loose));

    const auto page = albums();
    // The whole reply is compared, so an additional key fails as surely as a wrong value.
    // Ascending by title, the empty title comes before the run of "t". The second artist id is
    // looked up by the name with its direction mark: the reply's text is cleaned, the stored name
    // is not.
    EXPECT_EQ(page, (json{{"rows",
                           {{{"albumId", untitled},
                             {"album", ""},
                             {"artist", "Band"},
                             {"artistId", library().artist("Band")},
                             {"coverHash", ""},
                             {"year", nullptr},
                             {"trackCount", 1},
                             {"durationMs", 0}},
                            {{"albumId", album_of(song)},
                             {"album", repeated_text("t", 157) + "\xE2\x80\xA6"},
                             {"artist", "LeftBand"},
                             {"artistId", library().artist("Left\xE2\x80\xAE"
                                                           "Band")},
                             {"coverHash", "11111111111111111111111111111111.jpg"},
                             {"year", 2001},
                             {"trackCount", 1},
                             {"durationMs", 1234}}}},
                          {"total", 2}}))
        << "the untitled album with an empty title and no folder; texts cleaned and cut";
    // Offset 5 lies past the two albums, yet the total stays 2 because it is counted apart from
    // the page.
    EXPECT_EQ(albums({{"offset", 5}}), (json{{"rows", json::array()}, {"total", 2}}))
        << "past the end: no rows, the full total";
}

TEST_F(AlbumCommands, AFailingPageOrCountIsTheListError) {
    library().add(TrackSpec("Song", "Singer", "Record"));
    // The song is added before the column is made to fail, so the failure meets the command and
    // not the setup.
    zuno::testing::fail_reads(sql(), "albums", "folder");
    EXPECT_EQ(refusal("albums_page", json{{"args", albums_args()}}),
              store_failed("DB_LIST_ALBUMS_FAILED"));
}

TEST_F(AlbumCommands, AlbumPageRefusalsAndAbsentAlbums) {
    for (std::int64_t id : {0, -1}) {
        EXPECT_EQ(refusal("album_page", json{{"albumId", id}}), invalid_argument("track id")) << id;
        EXPECT_TRUE(queries().empty()) << id;
    }
    // One song is missing and the other offline, both on "Vanished". The album's row still exists,
    // but without a present song the command must answer as it does for the unknown id 4242.
    TrackSpec gone("Gone", "Absent", "Vanished");
    gone.missing = true;
    const auto vanished = album_of(library().add(gone));
    TrackSpec unplugged("Unplugged", "Absent", "Vanished");
    unplugged.offline = true;
    library().add(unplugged);
    const json not_found = {{"code", "ALBUM_NOT_FOUND"},
                            {"message", "This album no longer exists"},
                            {"severity", "warning"}};
    EXPECT_EQ(refusal("album_page", json{{"albumId", vanished}}), not_found)
        << "every song missing or offline";
    EXPECT_EQ(refusal("album_page", json{{"albumId", 4242}}), not_found) << "no such album";
    // The log was last emptied in the loop above, so the count covers both refusals: one statement
    // each. A card that finds nothing ends the command before the three later reads.
    EXPECT_EQ(queries().size(), 2u) << "only the card was read, once per call";
}

TEST_F(AlbumCommands, AlbumPageOfPresentAndMissingSongs) {
    const auto here = library().add(TrackSpec("Here", "Boss", "Mixed"));
    TrackSpec lost("Lost", "Boss", "Mixed");
    lost.missing = true;
    const auto gone = library().add(lost);
    // The two songs are set up to disagree. The missing one has track number 1 and 900 ms, the
    // present one number 2 and 100 ms. The list must then start with the song added second, and a
    // card that counted both would show 1,000 ms instead of 100.
    sql().exec(
        "UPDATE tracks SET duration_ms = 100, codec = 'flac', sample_rate_hz = 96000, "
        "bit_depth = 24, track_no = 2 WHERE id = " +
        std::to_string(here));
    sql().exec("UPDATE tracks SET duration_ms = 900, track_no = 1 WHERE id = " +
               std::to_string(gone));
    library().play(here, 1);
    library().play(gone, 2);
    library().like("album", album_of(here));
    const auto other = album_of(library().add(TrackSpec("Else", "Boss", "Other")));
    queries();

    const auto page = album(album_of(here));
    EXPECT_EQ(queries().size(), 4u) << "card, facts, songs, other albums";
    EXPECT_EQ(page["album"]["trackCount"], 1) << "the card counts present songs";
    EXPECT_EQ(page["album"]["durationMs"], 100);
    EXPECT_TRUE(page["liked"]);
    EXPECT_EQ(page["playCount"], 2) << "plays of the missing song count";
    EXPECT_EQ(page["maxSampleRateHz"], 96000);
    EXPECT_EQ(page["maxBitDepth"], 24);
    EXPECT_TRUE(page["lossless"]) << "the missing mp3 does not count";
    EXPECT_TRUE(page["hiRes"]);
    ASSERT_EQ(page["tracks"].size(), 2u) << "every song";
    // Track number decides the order, not presence: the missing song stays in its place and is
    // flagged as unavailable.
    EXPECT_EQ(page["tracks"][0]["id"], gone);
    EXPECT_TRUE(page["tracks"][0]["unavailable"]);
    EXPECT_FALSE(page["tracks"][1]["unavailable"]);
    EXPECT_FALSE(page["truncated"]);
    ASSERT_EQ(page["moreByArtist"].size(), 1u);
    EXPECT_EQ(page["moreByArtist"][0]["albumId"], other);

    // Together with "Other" this makes 25 further albums by Boss, one more than the page gives.
    for (int i = 0; i < 24; ++i) {
        library().add(TrackSpec("s", "Boss", "More " + std::to_string(i)));
    }
    EXPECT_EQ(album(album_of(here))["moreByArtist"].size(), 24u) << "25 others: at most 24";
}

TEST_F(AlbumCommands, TwoThousandSongsAreWholeAndOneMoreIsCut) {
    for (const std::int64_t count : {2'000, 2'001}) {
        // Without this the first round's songs would still be in the table under the same paths
        // when the second round writes its own.
        sql().exec("DELETE FROM tracks");
        const auto id = huge_album(count);
        const auto page = album(id);
        // Fatal, because the next line reads index 1,999 and needs the full list.
        ASSERT_EQ(page["tracks"].size(), 2'000u) << count;
        EXPECT_EQ(page["tracks"][1'999]["trackNum"], 2'000) << count << ": the first 2,000";
        // `truncated` means that a song was really left out: it is false at exactly 2,000 and true
        // at 2,001, though both replies hold 2,000 songs.
        EXPECT_EQ(page["truncated"], count > 2'000) << count;
        EXPECT_EQ(page["album"]["trackCount"], count) << "the card counts them all";
    }
}

// One column made to fail, the error code the page must then see, and how far the command got.
// `run` tells apart cases that share a code, such as the first two.
struct AlbumReadFailure {
    const char* table;
    const char* column;
    const char* code;
    std::size_t run;  // statements started, the failing one included
};

// Names a case by what it fails, so the test names stay the same from one build to the next.
void PrintTo(const AlbumReadFailure& c, std::ostream* os) {
    *os << c.code << " at " << c.table << "." << c.column << " in statement " << c.run;
}

class AlbumPageFailures : public AlbumCommands,
                          public ::testing::WithParamInterface<AlbumReadFailure> {};

TEST_P(AlbumPageFailures, EndTheCommandWithLaterReadsNotRun) {
    const auto& c = GetParam();
    // The song gets a play and a rating so that the reads of those tables have a row to fail on.
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    library().play(song, 10);
    library().rate(song, 6);
    const auto id = album_of(song);
    zuno::testing::fail_reads(sql(), c.table, c.column);
    // Emptied last, right before the command, so that the count below holds its statements alone.
    // For play_events that is 2: the card succeeds, the facts fail, and the songs and the other
    // albums are never started.
    queries();
    EXPECT_EQ(refusal("album_page", json{{"albumId", id}}), store_failed(c.code));
    EXPECT_EQ(queries().size(), c.run);
}

INSTANTIATE_TEST_SUITE_P(
    EachRead, AlbumPageFailures,
    ::testing::Values(AlbumReadFailure{"albums", "folder", "DB_LIST_ALBUMS_FAILED", 1},
                      AlbumReadFailure{"play_events", "counted", "DB_LIST_ALBUMS_FAILED", 2},
                      AlbumReadFailure{"ratings", "stars", "DB_FIND_TRACKS_FAILED", 3}));

// The fourth read needs a test of its own. It fails on albums.folder, the column that already
// stops the card in the parameterized cases, so the column may break only once the card has been
// read.
TEST_F(AlbumCommands, AFailingListOfOtherAlbums) {
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    // A second album by Boss gives the fourth read a row to fail on.
    library().add(TrackSpec("Else", "Boss", "Other"));
    // The albums are replaced as the fourth read starts, after the card had read them.
    auto replaced = std::make_shared<std::atomic<bool>>(false);
    // The flag is held by a shared pointer, so copies of the callback share one flag.
    on_statement([this, replaced](std::string_view started) {
        // The fragment "al.id <> ?2" picks out the fourth read by its text. exchange(true) returns
        // the old value, so the column is broken at the first match and not again; && keeps other
        // statements from setting the flag.
        if (started.find("al.id <> ?2") != std::string_view::npos && !replaced->exchange(true)) {
            zuno::testing::fail_reads(sql(), "albums", "folder");
        }
    });
    EXPECT_EQ(refusal("album_page", json{{"albumId", album_of(song)}}),
              store_failed("DB_LIST_ALBUMS_FAILED"));
    // The callback holds `this`, so it is removed before the fixture goes away.
    on_statement({});
}

}  // namespace
}  // namespace zuno::core::catalog
