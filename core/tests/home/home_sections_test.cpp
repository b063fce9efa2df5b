// home_sections through the headless host over a real library.db, with the clock injected and
// the process pinned to a zone west of UTC (America/Sao_Paulo, UTC-3), so that a play late in
// the local evening falls on another date in UTC. This program runs alone so that no other
// suite runs under that zone.
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ostream>

#include "catalog/catalog_library.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

// Before anything in the process converts a local time: the C library reads the zone once.
const bool kZonePinned = [] {
    // The 1 replaces a TZ the process inherited, and tzset makes the C library take it up. This
    // runs during static initialisation, so it is done before gtest starts a test.
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    return true;
}();

using nlohmann::json;
using zuno::testing::TrackSpec;

// Counts in sys_days, which has no zone, so the pinned zone cannot shift the result. utc_ms(2025,
// 3, 1, 1, 30) is day 20148 after 1970-01-01 plus 90 minutes, 1,740,792,600,000 ms.
std::int64_t utc_ms(int year, unsigned month, unsigned day, int hour, int minute = 0) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                        std::chrono::day{day}};
    return duration_cast<milliseconds>((date + hours{hour} + minutes{minute}).time_since_epoch())
        .count();
}

// 2025-03-01 01:30 UTC, which is 2025-02-28 22:30 in the pinned zone.
const std::int64_t kNow = utc_ms(2025, 3, 1, 1, 30);
constexpr std::int64_t kDayMs = 86'400'000;

// A playlist lookup with three outcomes: playlist 7 is found, another id gives an empty optional,
// and a failing lookup gives an error for every id. home_sections drops a source that is not found
// but refuses the whole command on an error, so the two must stay apart.
class ScriptedPlaylists final : public PlaylistLookup {
  public:
    explicit ScriptedPlaylists(bool fail) : fail_(fail) {}
    std::expected<std::optional<domain::PlaylistDto>, store::StoreError> find(
        std::int64_t id) const override {
        if (fail_) {
            return std::unexpected(store::StoreError::failed(
                "DB_PLAYLISTS_READ_FAILED", store::make_cause("no playlist table")));
        }
        if (id != 7) {
            return std::nullopt;
        }
        domain::PlaylistDto playlist;
        playlist.id = 7;
        playlist.name = "Mix";
        playlist.track_count = 3;
        return playlist;
    }

  private:
    bool fail_;
};

// Runs home_sections over the library with a fixed clock. A test adds rows through library() or
// sql(), then calls home() for an answer that must resolve or refusal() for one that must be
// rejected. Without use_playlists the catalog keeps the lookup it was set up with, which reads the
// playlists table.
class HomeSections : public CatalogLibrary {
  protected:
    HomeSections() {
        EXPECT_TRUE(kZonePinned);
        set_now(kNow);
    }
    void set_now(std::int64_t now) {
        // The lambda holds its own copy of the time, so the clock stands still until the next
        // set_now. A test can thus change the date between two calls over the same rows.
        mutable_catalog().now_ms = [now] { return now; };
    }
    void use_playlists(bool fail) {
        mutable_catalog().playlists = std::make_shared<const ScriptedPlaylists>(fail);
    }
    json home() {
        auto outcome = host().invoke("home_sections");
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.value();
    }
    json refusal() {
        auto outcome = host().invoke("home_sections");
        EXPECT_EQ(outcome.kind, ipc::ReplyKind::Reject) << outcome.json;
        return outcome.value();
    }
    std::int64_t album_of(std::int64_t track) {
        return std::stoll(
            sql().one("SELECT album_id FROM tracks WHERE id = " + std::to_string(track)));
    }
    // One play of `track` from a play source; one that did not count was skipped.
    void play_from(std::int64_t track, std::int64_t at, const std::string& kind,
                   std::optional<std::int64_t> source, bool counted = true) {
        // Writes the row directly, so a test can give an empty kind or a NULL source. counted and
        // skipped are opposites here: a counted play stores 1, 0 and the other 0, 1.
        sql().exec(
            "INSERT INTO play_events (track_id, started_at, played_ms, counted, skipped, "
            "source_kind, source_id) VALUES (" +
            std::to_string(track) + ", " + std::to_string(at) + ", 1000, " +
            (counted ? "1, 0" : "0, 1") + ", " + zuno::testing::sql_quote(kind) + ", " +
            (source ? std::to_string(*source) : "NULL") + ")");
    }
    static std::vector<std::string> titles(const json& shelf) {
        std::vector<std::string> out;
        for (const auto& row : shelf) {
            out.push_back(row["album"].get<std::string>());
        }
        return out;
    }
    // Each entry of the continue-listening shelf as "kind:id".
    static std::vector<std::string> sources(const json& shelf) {
        std::vector<std::string> out;
        for (const auto& entry : shelf) {
            // Each kind carries its id under its own key, so an album entry with albumId 3 becomes
            // "album:3". Any other kind is read as a playlist, by id.
            const std::string kind = entry["kind"];
            const auto id = kind == "album"    ? entry["albumId"]
                            : kind == "artist" ? entry["artistId"]
                                               : entry["id"];
            out.push_back(kind + ":" + std::to_string(id.get<std::int64_t>()));
        }
        return out;
    }
};

json store_failure(const std::string& code) {
    // The whole body of a rejected command. Its message is built from the code alone: the cause a
    // StoreError carries, such as "no playlist table", must not reach the caller, and the exact
    // comparison would show it.
    return {{"code", code},
            {"message", "database operation failed (" + code + ")"},
            {"severity", "high"}};
}

TEST_F(HomeSections, TheZoneIsPinned) {
    // localtime_r takes seconds, hence the division. Without zone data the C library falls back to
    // UTC, where kNow is 01:30 on day 1, so both checks would fail here and explain failures in
    // the on-this-day test.
    const time_t at = static_cast<time_t>(kNow / 1000);
    tm local{};
    ASSERT_NE(localtime_r(&at, &local), nullptr);
    EXPECT_EQ(local.tm_mday, 28) << "tzdata must know America/Sao_Paulo";
    EXPECT_EQ(local.tm_hour, 22);
}

TEST_F(HomeSections, AnEmptyLibrary) {
    sql().exec("DELETE FROM library_roots");
    // The whole object is compared: with nothing to show, every shelf is still there as an empty
    // array and every statistic as 0.
    EXPECT_EQ(home(), (json{{"continueListening", json::array()},
                            {"recentlyAdded", json::array()},
                            {"favorites", json::array()},
                            {"rediscover", json::array()},
                            {"onThisDay", json::array()},
                            {"stats",
                             {{"trackCount", 0},
                              {"albumCount", 0},
                              {"artistCount", 0},
                              {"durationMs", 0},
                              {"rootCount", 0},
                              {"likedTracks", 0}}}}));
}

TEST_F(HomeSections, WhichPlaySourcesAreListed) {
    use_playlists(false);
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    const auto album = album_of(song);
    const auto boss = library().artist("Boss");
    const struct {
        const char* kind;
        std::optional<std::int64_t> source;
        bool listed;
        const char* reason;
    } plays[] = {
        {"radio", album, false, "another kind"},
        {"queue", album, false, "another kind"},
        {"", album, false, "no kind"},
        {"album", std::nullopt, false, "no source id"},
        {"Album", album, false, "the kinds are exact texts"},
        {"artist", boss, true, "an artist"},
        {"playlist", 99, false, "a playlist the lookup does not find"},
    };
    // Each play gets a later time, from 1000 to 1006, so the playlist that is not found is the
    // newest source. The artist at 1005 is reached only if the walk goes on past it.
    std::int64_t at = 1'000;
    for (const auto& p : plays) {
        play_from(song, at++, p.kind, p.source);
    }
    EXPECT_EQ(sources(home()["continueListening"]),
              (std::vector<std::string>{"artist:" + std::to_string(boss)}));
}

TEST_F(HomeSections, NewestSourceFirstEachOnce) {
    use_playlists(false);
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    const auto album = album_of(song);
    for (int i = 0; i < 12; ++i) {
        play_from(song, 1'000 + i, "album", album, i % 2 == 0);  // skipped plays count too
    }
    play_from(song, 2'000, "playlist", 7);
    const auto shelf = home()["continueListening"];
    EXPECT_EQ(sources(shelf),
              (std::vector<std::string>{"playlist:7", "album:" + std::to_string(album)}));
    EXPECT_EQ(shelf[0], (json{{"kind", "playlist"},
                              {"id", 7},
                              {"name", "Mix"},
                              {"description", nullptr},
                              {"smart", false},
                              {"snapshot", false},
                              {"folderId", nullptr},
                              {"pinned", false},
                              {"trackCount", 3},
                              {"unavailableCount", 0},
                              {"durationMs", 0},
                              {"coverHashes", json::array()},
                              {"createdAt", 0},
                              {"updatedAt", 0}}))
        << "one flat object: the kind, then the playlist's keys";
    EXPECT_EQ(shelf[1]["kind"], "album");
    EXPECT_EQ(shelf[1]["album"], "Record");
}

TEST_F(HomeSections, APlaylistSourceShowsTheStoredPlaylist) {
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    library().cover(song, "c0ffee", "#112233");
    sql().exec(
        "INSERT INTO playlists (id, name, position, created_at, updated_at) "
        "VALUES (12, 'Night drive', 1, 100, 200)");
    sql().exec(
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES "
        "(12, " +
        std::to_string(song) + ", 1, 100)");
    play_from(song, 2'000, "playlist", 12);
    auto shelf = home()["continueListening"];
    ASSERT_EQ(sources(shelf).front(), "playlist:12");
    EXPECT_EQ(shelf[0]["name"], "Night drive");
    EXPECT_EQ(shelf[0]["trackCount"], 1);
    EXPECT_EQ(shelf[0]["coverHashes"], json::array({"c0ffee"}));
    EXPECT_EQ(shelf[0]["updatedAt"], 200);

    sql().exec("UPDATE playlists SET deleted_at = 300 WHERE id = 12");
    EXPECT_TRUE(home()["continueListening"].empty()) << "a soft-deleted playlist drops out";
}

TEST_F(HomeSections, GoneSourcesAreSkippedAndTheWalkStopsAtEight) {
    // Sixteen album sources, newest first: the first five have no present song.
    std::vector<std::int64_t> albums;
    // Songs 0 to 2 are missing and song 3 is offline. Song 4 is present, but its play names album
    // 4242, which does not exist. The times fall from 10,000, so a higher i is an older play.
    for (int i = 0; i < 16; ++i) {
        TrackSpec spec("s", "Boss", "Album " + std::to_string(i));
        spec.missing = i < 3;
        spec.offline = i == 3;
        const auto song = library().add(spec);
        albums.push_back(album_of(song));
        play_from(song, 10'000 - i, "album", i == 4 ? 4242 : albums.back());
    }
    statements();
    const auto shelf = home()["continueListening"];
    std::vector<std::string> want;
    for (int i = 5; i < 13; ++i) {
        want.push_back("album:" + std::to_string(albums[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(sources(shelf), want);
    // Five lookups that find nothing plus eight that do make 13. The statements are read before
    // home() runs again below, as its walk would add its own lookups.
    std::size_t lookups = 0;
    for (const auto& text : statements()) {
        lookups += text.find("WHERE al.id = ?1") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lookups, 13u) << "the pairs after the eighth entry are not looked up";
    EXPECT_EQ(titles(home()["recentlyAdded"]).size(), 12u)
        << "the albums without a present song are on no shelf";
}

TEST_F(HomeSections, ThreeResolvableSourcesWithTiedTimes) {
    use_playlists(false);
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    const auto album = album_of(song);
    const auto boss = library().artist("Boss");
    // The artist and the album share the time 900, and the artist is inserted first, so that
    // insertion order alone would give the wrong answer: "album" sorts before "artist".
    play_from(song, 500, "playlist", 7);
    play_from(song, 900, "artist", boss);
    play_from(song, 900, "album", album);
    play_from(song, 100, "playlist", 8);  // not found
    EXPECT_EQ(sources(home()["continueListening"]),
              (std::vector<std::string>{"album:" + std::to_string(album),
                                        "artist:" + std::to_string(boss), "playlist:7"}))
        << "equal last plays by kind";
}

TEST_F(HomeSections, RecentlyAddedAndFavoriteShelves) {
    const auto a = album_of(library().add(TrackSpec("1", "X", "Older")));
    const auto b = album_of(library().add(TrackSpec("2", "X", "Newer")));
    TrackSpec gone("3", "X", "Gone");
    gone.missing = true;
    const auto c = album_of(library().add(gone));
    // The like times run against the order of adding: the older album has the later like, so a
    // shelf sorted by the wrong time shows. The missing song's album has the latest like of the
    // three and still must not appear.
    library().like("album", a, 50);
    library().like("album", b, 10);
    library().like("album", c, 90);
    const auto answer = home();
    EXPECT_EQ(titles(answer["recentlyAdded"]), (std::vector<std::string>{"Newer", "Older"}));
    EXPECT_EQ(titles(answer["favorites"]), (std::vector<std::string>{"Older", "Newer"}))
        << "newest like first; a liked album without a present song is left out";
    // With these 25 there are 27 albums with a present song, all of them liked, so both shelves
    // reach their limit of 20.
    for (int i = 0; i < 25; ++i) {
        const auto album =
            album_of(library().add(TrackSpec("s", "Y", "More " + std::to_string(i))));
        library().like("album", album, 100 + i);
    }
    const auto full = home();
    EXPECT_EQ(full["recentlyAdded"].size(), 20u);
    EXPECT_EQ(full["favorites"].size(), 20u);
    EXPECT_EQ(full["recentlyAdded"][0]["album"], "More 24");
}

TEST_F(HomeSections, Rediscover) {
    // 90 times 86,400,000 ms before kNow is 1,733,016,600,000, or 2024-12-01 01:30 UTC. An album
    // qualifies with at least three counted plays, the latest of them strictly before this.
    const std::int64_t cutoff = kNow - 90 * kDayMs;
    // Each album: its played songs as (counted plays, last play time).
    const struct {
        const char* album;
        std::vector<std::pair<int, std::int64_t>> songs;
        const char* reason;
    } albums[] = {
        {"Too Few", {{2, cutoff - 10}}, "two counted plays are too few"},
        {"Exactly 90 Days", {{3, cutoff}}, "the last play exactly 90 days ago is out"},
        {"Recent Song", {{5, cutoff - 1}, {1, cutoff + 1}}, "one song played since"},
        {"Just Old Enough", {{3, cutoff - 1}}, "a millisecond earlier is in"},
        {"Older", {{2, cutoff - 500}, {1, cutoff - 400}}, "plays add up over songs"},
        {"Most", {{9, cutoff - 1}}, "most plays first"},
        {"Tie A", {{3, cutoff - 400}}, "equal plays and last play: by id"},
        {"Tie B", {{3, cutoff - 400}}, "the second of them"},
    };
    // Songs with the same album title and artist share an album, which is how "Older" reaches 2 +
    // 1 = 3 plays. Its last play is then cutoff - 400, level with "Tie A" and "Tie B", and the row
    // order here gives it the lowest id of the three.
    for (const auto& a : albums) {
        for (const auto& [plays, last] : a.songs) {
            const auto song = library().add(TrackSpec("s", "Boss", a.album));
            for (int p = 0; p < plays; ++p) {
                // Counts back from last, so the latest play is exactly at last: {3, cutoff} plays
                // at cutoff, cutoff - 1 and cutoff - 2.
                library().play(song, last - p);
            }
        }
    }
    // An unplayed present song of "Most" has no statistics row and takes no part.
    const auto extra = library().add(TrackSpec("unplayed", "Boss", "Most"));
    // A duration that would show on the card if the song were included: the sum would be 5000, not
    // 0.
    sql().exec("UPDATE tracks SET duration_ms = 5000 WHERE id = " + std::to_string(extra));
    const auto shelf = home()["rediscover"];
    EXPECT_EQ(titles(shelf),
              (std::vector<std::string>{"Most", "Older", "Tie A", "Tie B", "Just Old Enough"}))
        << "most plays first, then the longest unplayed, then id";
    EXPECT_EQ(shelf[0]["trackCount"], 1) << "only songs with statistics count on the card";
    EXPECT_EQ(shelf[0]["durationMs"], 0);
}

TEST_F(HomeSections, OnThisDayByTheLocalDate) {
    // Now is 2025-02-28 22:30 local (2025-03-01 in UTC).
    const struct {
        const char* album;
        std::int64_t at;
        bool counted;
        bool listed;
        const char* reason;
    } plays[] = {
        {"Late Evening", utc_ms(2024, 2, 29, 2), true, true,
         "2024-02-28 23:00 local, already 29 February in UTC"},
        {"UTC Today", utc_ms(2023, 3, 1, 12), true, false, "1 March in both zones"},
        {"This Year", utc_ms(2025, 2, 28, 12), true, false, "today, this year"},
        {"Uncounted", utc_ms(2020, 2, 28, 12), false, false, "a play that did not count"},
        {"Leap Day", utc_ms(2024, 2, 29, 15), true, false, "29 February is not 28 February"},
        {"Long Ago", utc_ms(2001, 2, 28, 12), true, true, "an older year"},
    };
    for (const auto& p : plays) {
        const auto song = library().add(TrackSpec("s", "Boss", p.album));
        play_from(song, p.at, "radio", std::nullopt, p.counted);
    }
    // A missing song's play still counts for its album, whose other song is present.
    TrackSpec gone("gone", "Boss", "Long Ago");
    gone.missing = true;
    const auto missing = library().add(gone);
    play_from(missing, utc_ms(2010, 2, 28, 12), "radio", std::nullopt);
    // An album whose every song is missing is never listed.
    TrackSpec lost("lost", "Boss", "All Missing");
    lost.missing = true;
    play_from(library().add(lost), utc_ms(2011, 2, 28, 12), "radio", std::nullopt);

    EXPECT_EQ(titles(home()["onThisDay"]), (std::vector<std::string>{"Late Evening", "Long Ago"}))
        << "the newest such play first";

    // Noon on 29 February 2028 in the pinned zone. The rows are the same as before; "Late Evening"
    // was on 29 February just in UTC, so it must stay away.
    set_now(utc_ms(2028, 2, 29, 15));
    EXPECT_EQ(titles(home()["onThisDay"]), (std::vector<std::string>{"Leap Day"}))
        << "29 February shows only on a 29 February";
    set_now(utc_ms(2025, 3, 1, 15));
    EXPECT_EQ(titles(home()["onThisDay"]), (std::vector<std::string>{"UTC Today"}));
}

TEST_F(HomeSections, LibraryAtAGlance) {
    // Of the roots only the one the fixture brings and number 4 count: 2 is disabled and 3 is
    // removed.
    sql().exec("INSERT INTO library_roots (id, path, added_at, enabled) VALUES (2, '/off', 1, 0)");
    sql().exec(
        "INSERT INTO library_roots (id, path, added_at, status) VALUES (3, '/gone', 1, 'removed')");
    sql().exec("INSERT INTO library_roots (id, path, added_at) VALUES (4, '/n', 1)");
    const auto a = library().add(TrackSpec("a", "X", "One"));
    const auto b = library().add(TrackSpec("b", "X", "Two"));
    const auto c = library().add(TrackSpec("c", "Y", "Three"));
    // It has no album, so it adds to trackCount and durationMs but not to albumCount or
    // artistCount, which stays at X and Y.
    const auto loose = library().add(TrackSpec("loose", "Z"));
    TrackSpec gone("gone", "W", "Four");
    gone.missing = true;
    const auto missing = library().add(gone);
    TrackSpec away("away", "V", "Five");
    away.offline = true;
    const auto offline = library().add(away);
    // Different durations let the sum show which songs were counted: swapping a present song for
    // the missing one changes the total.
    sql().exec("UPDATE tracks SET duration_ms = id * 100");
    for (const auto id : {a, c, missing, offline}) {
        library().like("track", id);
    }
    EXPECT_EQ(home()["stats"], (json{{"trackCount", 4},
                                     {"albumCount", 3},
                                     {"artistCount", 2},
                                     {"durationMs", (a + b + c + loose) * 100},
                                     {"rootCount", 2},
                                     {"likedTracks", 2}}))
        << "present tracks only; roots enabled and not removed; liked songs still playable";
}

TEST_F(HomeSections, AFailingRootsReadAfterEveryShelfIsTheOnlyAnswer) {
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    play_from(song, kNow - 400 * kDayMs, "album", album_of(song));
    // The shelves' tables stay readable, yet the answer is the error alone, not the shelves
    // without their statistics.
    zuno::testing::fail_reads(sql(), "library_roots", "path");
    EXPECT_EQ(refusal(), store_failure("DB_LIST_ROOTS_FAILED"));
}

TEST_F(HomeSections, AFailingPlaylistLookup) {
    use_playlists(true);
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    // The play makes the walk ask the lookup for playlist 7. The error must not pass for a
    // playlist that is not found, which would just be left out.
    play_from(song, 5, "playlist", 7);
    EXPECT_EQ(refusal(), store_failure("DB_PLAYLISTS_READ_FAILED"));
}

// One read to break. The marker must occur in the statement under test and in none that
// home_sections runs earlier, or the failure strikes the wrong read; the code is what the command
// must then answer.
struct HomeReadFailure {
    const char* marker;  // a text of the failing statement
    const char* table;   // made to fail as that statement starts
    const char* column;
    const char* code;
};

// Names a case by what it fails, so the test names stay the same from one build to the next.
void PrintTo(const HomeReadFailure& c, std::ostream* os) {
    *os << c.code << " at \"" << c.marker << "\"";
}

class HomeReadFailures : public HomeSections,
                         public ::testing::WithParamInterface<HomeReadFailure> {};

TEST_P(HomeReadFailures, EndTheCommandWithThatReadsCode) {
    const auto& c = GetParam();
    // Something for every read to find: a liked, often played album with a present song, and
    // plays from the album and from its artist.
    const auto song = library().add(TrackSpec("Song", "Boss", "Record"));
    const auto album = album_of(song);
    library().like("album", album);
    library().like("track", song);
    // 28 February 2020 at 09:00 in the pinned zone: the local date of kNow in an earlier year, and
    // more than 90 days back.
    for (int i = 0; i < 3; ++i) {
        play_from(song, utc_ms(2020, 2, 28, 12) + i, "album", album);
    }
    play_from(song, utc_ms(2020, 2, 28, 13), "artist", library().artist("Boss"));
    auto failed = std::make_shared<std::atomic<bool>>(false);
    const std::string marker = c.marker;
    const std::string table = c.table;
    const std::string column = c.column;
    // Breaks the table only when the marked statement starts. Several reads use albums.folder, so
    // breaking it beforehand would make the first of them fail in every such case. exchange sets
    // the flag before fail_reads runs, so later statements with the marker do not break the table
    // again.
    on_statement([this, failed, marker, table, column](std::string_view started) {
        if (started.find(marker) != std::string_view::npos && !failed->exchange(true)) {
            zuno::testing::fail_reads(sql(), table, column);
        }
    });
    EXPECT_EQ(refusal(), store_failure(c.code));
    // The hook holds this and uses the fixture's sql(), so it is removed before the test ends.
    on_statement({});
    // Tells a marker that matched no statement from a read whose failure was swallowed.
    EXPECT_TRUE(failed->load()) << "the statement ran";
}

// The markers are literal pieces of the SQL that home_sections runs, so a change to those
// statements, even to their spacing, has to be made here too. Six of the ten cases expect
// DB_LIST_ALBUMS_FAILED: the code does not name the shelf, only the marker tells them apart.
INSTANTIATE_TEST_SUITE_P(
    EachRead, HomeReadFailures,
    ::testing::Values(
        HomeReadFailure{"source_kind IN ('album', 'artist', 'playlist')", "play_events",
                        "source_id", "DB_HISTORY_READ_FAILED"},
        HomeReadFailure{"WHERE al.id = ?1", "albums", "folder", "DB_LIST_ALBUMS_FAILED"},
        HomeReadFailure{"AND artist_id = ?1", "artists", "name", "DB_LIST_ARTISTS_FAILED"},
        HomeReadFailure{"ORDER BY MAX(t.added_at) DESC", "albums", "folder",
                        "DB_LIST_ALBUMS_FAILED"},
        HomeReadFailure{"ORDER BY f.created_at DESC", "albums", "folder", "DB_LIST_ALBUMS_FAILED"},
        HomeReadFailure{"JOIN track_play_stats s", "track_play_stats", "play_count",
                        "DB_LIST_ALBUMS_FAILED"},
        HomeReadFailure{"WITH days AS", "play_events", "counted", "DB_LIST_ALBUMS_FAILED"},
        HomeReadFailure{"COUNT(DISTINCT al.album_artist_id)", "tracks", "duration_ms",
                        "DB_LIST_ALBUMS_FAILED"},
        HomeReadFailure{"FROM favorites f JOIN tracks t", "favorites", "entity",
                        "DB_FAVORITES_READ_FAILED"},
        HomeReadFailure{"FROM library_roots r", "library_roots", "path", "DB_LIST_ROOTS_FAILED"}));

}  // namespace
}  // namespace zuno::core::catalog
