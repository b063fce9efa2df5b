/*
 * Checks how lookup results for a track are stored in online_matches and online_match_tried, how a
 * user's decision changes them, and which tracks are still due for a lookup. Each test seeds rows
 * with plain SQL, calls the store function under test, and reads the tables back as strings with
 * columns joined by a pipe. Seeding and reading go around the functions under test, so a mistake
 * in one of them cannot hide itself. The table-driven tests share one database across their cases
 * and therefore clear both match tables before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library_fixture.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::store::matches {
namespace {

// A fixed time passed in as the current time, so stored timestamps can be compared exactly.
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr std::int64_t kDayMs = 86'400'000;

// Fills every detail with a constant, so callers name only what their case varies. The constants
// are also expected values: the test on accepted rows reads year, track numbers, length and both
// ids back from the database.
NewMatchCandidate candidate(std::string mbid, double confidence, std::string title = "Song") {
    NewMatchCandidate c;
    c.mbid = std::move(mbid);
    c.confidence = confidence;
    c.title = std::move(title);
    c.artist = "Artist";
    c.album = "Album";
    c.year = 2001;
    c.track_number = "4";
    c.track_count = 12;
    c.length_ms = 200'000;
    c.artist_mbid = "artist-id";
    c.release_mbid = "release-id";
    return c;
}

class Matches : public testing::LibraryDatabase {
  protected:
    // The base set-up has to run first, because add_track writes to the database it prepares.
    // Track 1 then exists in every test under the path /m/one.flac, which a call recording a
    // result must repeat exactly to have any effect.
    void SetUp() override {
        LibraryDatabase::SetUp();
        add_track(1, "/m/one.flac");
    }
    std::vector<std::string> rows(const std::string& sql) { return testing::rows(db(), sql); }
    // Gives one "mbid|status" string per row, sorted by mbid, so expected lists must be in mbid
    // order and not in the order of insertion or confidence.
    std::vector<std::string> match_rows(std::int64_t track = 1) {
        return rows("SELECT mbid, status FROM online_matches WHERE local_id = " +
                    std::to_string(track) + " ORDER BY mbid");
    }
    // Title 'Old' and updated_at 5 act as markers: a row that still shows them was left alone,
    // while one written by record_match_result carries the candidate's title and kNow. Columns not
    // named here, such as album, stay NULL.
    void add_match(const std::string& mbid, const std::string& status, double confidence = 0.5,
                   std::int64_t track = 1) {
        testing::exec(db(),
                      "INSERT INTO online_matches (entity, local_id, mbid, confidence, "
                      "status, title, updated_at) VALUES ('track', " +
                          std::to_string(track) + ", '" + mbid + "', " +
                          std::to_string(confidence) + ", '" + status + "', 'Old', 5)");
    }
};

TEST_F(Matches, ALookupReplacesThePendingCandidatesAndKeepsTheUsersChoices) {
    struct Case {
        const char* reason;
        std::vector<std::pair<std::string, std::string>> before;  // mbid, status
        std::vector<NewMatchCandidate> candidates;
        // Position in candidates of the automatic pick; nullopt means that nothing was good enough
        // to accept unasked.
        std::optional<std::size_t> auto_index;
        MatchOutcome outcome;
        std::vector<std::string> after;
    };
    // The limit of three counts rows written, not places in the list: with c1 refused earlier, c2,
    // c3 and c4 are stored and only c5 is dropped. The automatic pick stays tied to its candidate,
    // so when index 0 points at the refused c1, c2 does not inherit the auto status and the
    // outcome is Review. An existing confirmed or auto row decides the outcome as Matched,
    // whatever the new list holds.
    const std::vector<Case> cases = {
        {"an empty list deletes the pending rows and records none",
         {{"old", "pending"}},
         {},
         std::nullopt,
         MatchOutcome::None,
         {}},
        {"five candidates keep the first three",
         {},
         {candidate("c1", 0.9), candidate("c2", 0.8), candidate("c3", 0.7), candidate("c4", 0.6),
          candidate("c5", 0.6)},
         std::nullopt,
         MatchOutcome::Review,
         {"c1|pending", "c2|pending", "c3|pending"}},
        {"a refused first candidate keeps its place: no auto row, the next three wait",
         {{"c1", "rejected"}},
         {candidate("c1", 0.95), candidate("c2", 0.8), candidate("c3", 0.7), candidate("c4", 0.6),
          candidate("c5", 0.6)},
         0,
         MatchOutcome::Review,
         {"c1|rejected", "c2|pending", "c3|pending", "c4|pending"}},
        {"the automatic pick on a track without an accepted match goes in as auto",
         {},
         {candidate("c1", 0.95), candidate("c2", 0.8)},
         0,
         MatchOutcome::Matched,
         {"c1|auto", "c2|pending"}},
        {"the automatic pick on a track the user matched waits, and the track stays matched",
         {{"k", "confirmed"}},
         {candidate("c1", 0.95)},
         0,
         MatchOutcome::Matched,
         {"c1|pending", "k|confirmed"}},
        {"a track with an earlier auto row reports matched even without candidates",
         {{"a", "auto"}, {"p", "pending"}},
         {},
         std::nullopt,
         MatchOutcome::Matched,
         {"a|auto"}},
    };
    for (const auto& c : cases) {
        testing::exec(db(), "DELETE FROM online_matches; DELETE FROM online_match_tried");
        for (const auto& [mbid, status] : c.before) {
            add_match(mbid, status);
        }
        // The stored path goes along with the id, so that a result is only written for the file
        // that was looked up.
        auto recorded =
            record_match_result(store_, 1, "/m/one.flac", c.candidates, c.auto_index, kNow);
        // A failed call has no value to dereference, so this must stop the test before the next
        // line.
        ASSERT_TRUE(recorded) << c.reason << ": " << recorded.error().display();
        EXPECT_EQ(*recorded, c.outcome) << c.reason;
        EXPECT_EQ(match_rows(), c.after) << c.reason;
        // The attempt is noted for every outcome, even None with no candidates; otherwise a track
        // without results would come up for lookup again at once.
        EXPECT_EQ(rows("SELECT tried_at, outcome FROM online_match_tried WHERE track_id = 1"),
                  std::vector<std::string>{std::to_string(kNow) + "|" +
                                           std::string(match_outcome_text(c.outcome))})
            << c.reason;
    }
}

// Candidate c1 is the automatic pick, yet its recording is already confirmed, so neither its new
// title nor confidence 0.95 may reach the row. The pending c2 is replaced and takes all its values
// from the new candidate.
TEST_F(Matches, AnAcceptedRowOfTheSameRecordingKeepsItsOldValues) {
    add_match("c1", "confirmed", 0.5);
    add_match("c2", "pending", 0.4);
    auto recorded = record_match_result(
        store_, 1, "/m/one.flac",
        std::vector{candidate("c1", 0.95, "New"), candidate("c2", 0.8, "Newer")}, 0, kNow);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(*recorded, MatchOutcome::Matched);
    EXPECT_EQ(rows("SELECT mbid, status, title, confidence, updated_at, album FROM online_matches "
                   "ORDER BY mbid"),
              (std::vector<std::string>{"c1|confirmed|Old|0.5|5|NULL",
                                        "c2|pending|Newer|0.8|" + std::to_string(kNow) + "|Album"}))
        << "the confirmed row is untouched; the pending one is written anew";
    EXPECT_EQ(rows("SELECT year, track_number, track_count, length_ms, artist_mbid, release_mbid "
                   "FROM online_matches WHERE mbid = 'c2'"),
              std::vector<std::string>{"2001|4|12|200000|artist-id|release-id"});
}

// A result can arrive after its track was moved or deleted. Both cases count as success with
// outcome None, not as an error, and the whole database content must stay equal: the old pending
// row survives and no attempt is noted.
TEST_F(Matches, ATrackWhosePathChangedGetsNothingWrittenAnywhere) {
    add_match("old", "pending");
    const auto before = testing::content_of(folder_ / "library.db");
    for (const auto& [reason, id, path] :
         std::vector<std::tuple<const char*, std::int64_t, const char*>>{
             {"moved", 1, "/m/elsewhere.flac"}, {"deleted", 2, "/m/two.flac"}}) {
        auto recorded =
            record_match_result(store_, id, path, std::vector{candidate("c1", 0.95)}, 0, kNow);
        ASSERT_TRUE(recorded) << reason;
        EXPECT_EQ(*recorded, MatchOutcome::None) << reason;
        EXPECT_EQ(testing::content_of(folder_ / "library.db"), before) << reason;
    }
}

TEST_F(Matches, AFailureInTheMiddleRollsEverythingBack) {
    add_match("old", "pending");
    // The trigger below fires on UPDATE only, so a tried row must already exist for the write to
    // become an update and fail.
    testing::exec(db(), "INSERT INTO online_match_tried VALUES (1, 7, 'review')");
    // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so the
    // earlier delete and insert only vanish if record_match_result rolls back itself.
    testing::exec(db(),
                  "CREATE TRIGGER fail_tried BEFORE UPDATE ON online_match_tried BEGIN "
                  "SELECT RAISE(ABORT, 'injected failure'); END");
    const auto before = testing::content_of(folder_ / "library.db");
    auto recorded =
        record_match_result(store_, 1, "/m/one.flac", std::vector{candidate("c1", 0.95)}, 0, kNow);
    ASSERT_FALSE(recorded);
    EXPECT_EQ(recorded.error().code(), "DB_MATCHES_WRITE_FAILED");
    EXPECT_EQ(testing::content_of(folder_ / "library.db"), before)
        << "the pending row deleted and the candidate inserted before the failure are back out";
}

TEST_F(Matches, OnlyPresentUntriedTracksWithATitleAndNoAcceptedMatchNeedALookup) {
    // The oldest attempt that still blocks a lookup is set by the caller. Track 9, tried at
    // 1,697,494,400,000, must fall inside the window, and track 10, tried at 1,697,408,000,000,
    // must be outside it.
    const std::int64_t cutoff = kNow - kMatchRetryWindowMs;
    add_track(2, "/m/two.flac");
    add_track(3, "/m/three.flac", "missing_since", "5");
    add_track(4, "/m/four.flac", "root_offline", "1");
    add_track(5, "/m/five.flac");
    // A title of spaces only counts as no title.
    testing::exec(db(), "UPDATE tracks SET title = '   ' WHERE id = 5");
    add_track(6, "/m/six.flac");
    add_match("x", "confirmed", 0.9, 6);
    add_track(7, "/m/seven.flac");
    add_match("y", "auto", 0.9, 7);
    add_track(8, "/m/eight.flac");
    add_match("z", "rejected", 0.9, 8);
    add_track(9, "/m/nine.flac");
    add_track(10, "/m/ten.flac");
    testing::exec(db(), "INSERT INTO online_match_tried VALUES (9, " +
                            std::to_string(kNow - 29 * kDayMs) + ", 'review'), (10, " +
                            std::to_string(kNow - 30 * kDayMs) + ", 'review')");
    // A missing track with an accepted match and a recent lookup is not taken off twice, nor is a
    // matched track that was also asked lately.
    add_match("w", "auto", 0.9, 3);
    testing::exec(db(), "INSERT INTO online_match_tried VALUES (3, " + std::to_string(kNow) +
                            ", 'matched'), (6, " + std::to_string(kNow) + ", 'matched')");
    // 1, 2: never tried; 8: only a refused row; 10: its lookup is 30 days old. 9 was asked 29
    // days ago; 3 is missing, 4 offline, 5 blank, 6 and 7 matched.
    auto loaded = load_tracks_to_match(store_, 25, cutoff);
    ASSERT_TRUE(loaded);
    std::vector<std::int64_t> ids;
    for (const auto& row : *loaded) {
        ids.push_back(row.id);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 8, 10}));
    // The count takes no limit but must agree with the list. Of ten tracks, 3, 4, 5, 6, 7 and 9
    // drop out, which leaves four. Track 3 is excluded for three reasons and track 6 for two, yet
    // each may be subtracted only once.
    auto counted = count_tracks_to_match(store_, cutoff);
    ASSERT_TRUE(counted);
    EXPECT_EQ(*counted, 4);
}

TEST_F(Matches, ATrackToMatchCarriesItsMainArtistsInOrderAndItsAlbum) {
    // Amy is inserted before Zed but has position 1, so the expected "Zed, Amy" follows position
    // and neither insertion nor name order. Guest has the role 'feat' and is left out. The spaces
    // around ' ID ' are there to show that the recording id is handed on untrimmed.
    testing::exec(
        db(),
        "INSERT INTO artists (id, name) VALUES (1, 'Zed'), (2, 'Amy'), (3, 'Guest');"
        "INSERT INTO albums (id, title, album_artist_id) VALUES (1, 'Rooms', 1), (2, '', 1);"
        "UPDATE tracks SET album_id = 1, duration_ms = 214000, track_total = 11, "
        "year = 2019, mb_recording_id = ' ID ' WHERE id = 1;"
        "INSERT INTO track_artists (track_id, artist_id, role, position) VALUES "
        "(1, 2, 'main', 1), (1, 1, 'main', 0), (1, 3, 'feat', 2);");
    add_track(2, "/m/two.flac", "album_id", "2");
    add_track(3, "/m/three.flac");
    auto loaded = load_tracks_to_match(store_, 10, 0);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_EQ((*loaded)[0], (MatchTrackRow{1, "/m/one.flac", "Title 1", "Zed, Amy", "Rooms",
                                           214'000, 11, 2019, " ID "}));
    EXPECT_EQ((*loaded)[1].album, std::nullopt) << "an album with an empty title is no album";
    EXPECT_EQ((*loaded)[2].album, std::nullopt);
    // Without artists the field is an empty string, unlike the album, which is nullopt.
    EXPECT_EQ((*loaded)[2].artist, "");
}

TEST_F(Matches, TheLimitIsClampedToOneAndFiveHundred) {
    // Adds ids 2 to 600, which with track 1 makes 600 tracks. More than 500 must exist, or the
    // request for 1,000 would not show the upper clamp.
    testing::exec(db(),
                  "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < "
                  "600) INSERT INTO tracks (id, root_id, path, title, added_at, updated_at) "
                  "SELECT i, 1, '/m/' || i, 'T' || i, 1, 1 FROM n");
    // The negative case matters because SQLite reads a negative LIMIT as no limit at all.
    for (const auto& [limit, expected] : std::vector<std::pair<std::int64_t, std::size_t>>{
             {0, 1}, {-5, 1}, {25, 25}, {1'000, 500}}) {
        auto loaded = load_tracks_to_match(store_, limit, 0);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->size(), expected) << "limit " << limit;
        EXPECT_EQ(loaded->front().id, 1) << "ascending id";
    }
}

TEST_F(Matches, DeletingATrackTakesItsMatchesAndItsTriedRowAlong) {
    add_track(2, "/m/two.flac");
    add_match("a", "pending", 0.7, 1);
    add_match("b", "confirmed", 0.7, 2);
    testing::exec(db(),
                  "INSERT INTO online_match_tried VALUES (1, 1, 'review'), (2, 1, 'matched')");
    // Only the track is deleted here, so the dependent rows have to be removed by the database
    // itself. Track 2 shows that other tracks' rows stay.
    testing::exec(db(), "DELETE FROM tracks WHERE id = 1");
    EXPECT_EQ(rows("SELECT local_id, mbid FROM online_matches"), std::vector<std::string>{"2|b"});
    EXPECT_EQ(rows("SELECT track_id FROM online_match_tried"), std::vector<std::string>{"2"});
}

TEST_F(Matches, TheCountsAreDistinctTracksPerStatus) {
    for (int id = 2; id <= 4; ++id) {
        add_track(id, "/m/" + std::to_string(id));
    }
    add_match("a", "pending", 0.5, 1);
    add_match("b", "pending", 0.5, 1);
    add_match("c", "auto", 0.9, 2);
    add_match("d", "pending", 0.5, 2);
    add_match("e", "confirmed", 0.9, 3);
    add_match("f", "rejected", 0.9, 4);
    auto counts = match_counts(store_);
    ASSERT_TRUE(counts);
    // Pending covers tracks 1 and 2, with the two rows of track 1 counted once. Accepted covers
    // the auto row of track 2 and the confirmed row of track 3, and automatic is the auto part of
    // that. Track 2 appears under both pending and accepted, so the numbers do not add up to a
    // track total; the refused row of track 4 counts nowhere.
    EXPECT_EQ(*counts, (MatchCounts{.pending = 2, .accepted = 2, .automatic = 1}));
}

TEST_F(Matches, AcceptAndRejectSettleOneTracksRows) {
    add_track(2, "/m/two.flac");
    struct Case {
        const char* reason;
        std::vector<std::pair<std::string, std::string>> before;
        bool accept;
        std::string mbid;
        // The value returned by the call: false means this track has no row for the mbid, and then
        // nothing changes.
        bool answer;
        std::vector<std::string> after;
        std::string outcome;  // of the tried row, which starts as 'review'
    };
    // Accepting deletes the other pending rows but turns another accepted row into a rejected one,
    // so that refusal is remembered by later lookups. Refusing changes only the named row. The
    // outcome becomes 'none' once no pending or accepted row is left, and stays 'review' while a
    // pending one waits.
    const std::vector<Case> cases = {
        {"accepting one of three pending ones drops the other two",
         {{"a", "pending"}, {"b", "pending"}, {"c", "pending"}},
         true,
         "b",
         true,
         {"b|confirmed"},
         "matched"},
        {"accepting refuses another accepted row and keeps the refused ones",
         {{"a", "auto"}, {"b", "pending"}, {"r", "rejected"}},
         true,
         "b",
         true,
         {"a|rejected", "b|confirmed", "r|rejected"},
         "matched"},
        {"accepting a refused candidate confirms it again",
         {{"a", "confirmed"}, {"r", "rejected"}},
         true,
         "r",
         true,
         {"a|rejected", "r|confirmed"},
         "matched"},
        {"a recording of another track only is gone for this one",
         {{"a", "pending"}},
         true,
         "other",
         false,
         {"a|pending"},
         "review"},
        {"refusing the last live candidate sets none",
         {{"a", "pending"}, {"r", "rejected"}},
         false,
         "a",
         true,
         {"a|rejected", "r|rejected"},
         "none"},
        {"refusing one of two pending ones leaves the outcome",
         {{"a", "pending"}, {"b", "pending"}},
         false,
         "a",
         true,
         {"a|rejected", "b|pending"},
         "review"},
        {"refusing the automatic accept does not promote another",
         {{"a", "auto"}, {"b", "pending"}},
         false,
         "a",
         true,
         {"a|rejected", "b|pending"},
         "review"},
    };
    for (const auto& c : cases) {
        testing::exec(db(),
                      "DELETE FROM online_matches; DELETE FROM online_match_tried;"
                      "INSERT INTO online_match_tried VALUES (1, 77, 'review');");
        // This row belongs to track 2. It lets one case ask for an mbid that exists only
        // elsewhere, and shows in every case that decisions stay within their own track.
        add_match("other", "pending", 0.5, 2);
        for (const auto& [mbid, status] : c.before) {
            add_match(mbid, status);
        }
        auto decided = c.accept ? accept_match(store_, 1, c.mbid) : reject_match(store_, 1, c.mbid);
        ASSERT_TRUE(decided) << c.reason;
        EXPECT_EQ(*decided, c.answer) << c.reason;
        EXPECT_EQ(match_rows(), c.after) << c.reason;
        // A decision rewrites the outcome but keeps tried_at at 77, since no new lookup took
        // place. Without a WHERE clause the query also shows that no tried row appears for track
        // 2.
        EXPECT_EQ(rows("SELECT tried_at, outcome FROM online_match_tried"),
                  std::vector<std::string>{"77|" + c.outcome})
            << c.reason;
        EXPECT_EQ(match_rows(2), std::vector<std::string>{"other|pending"}) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::store::matches
