// The enrichment progress store on a migrated library.db: which tracks, albums and artists want
// a lookup, the counts over the same bodies, and the one row an attempt leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library_fixture.hpp"
#include "zuno/store/enrich.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store::enrich {
namespace {

// Each test fills the library with raw SQL, asks the store through the fixture's helpers and
// compares ids and counts. Time is fixed: attempts are written at offsets from kNow, and the
// helpers pass kNow minus the feature's window as the cutoff, so no result depends on the day of
// the run. The helpers turn a store error into a test failure. The last test calls the store
// directly, because there the errors are the expected result.
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr std::int64_t kDayMs = 86'400'000;
// Passed bare to album(), which adds the SQL quotes itself.
constexpr const char* kRelease = "1b2c3d4e-5f60-4718-92a3-b4c5d6e7f809";

// Ids are kept apart by offset: album n owns track 100 + n and artist n owns track 200 + n. A
// test's own tracks must stay clear of both ranges, and the lyrics results include these helper
// tracks too.
class EnrichProgress : public testing::LibraryDatabase {
  protected:
    void SetUp() override {
        LibraryDatabase::SetUp();
        // Every album() row names artist 1 as its album artist, so this row has to exist before
        // the first album and has to survive the deletions in the tests.
        exec("INSERT INTO artists (id, name) VALUES (1, 'Artist')");
    }
    // The qualifier is needed: a plain exec in here would find this member, which hides the free
    // function.
    void exec(const std::string& sql) { testing::exec(db(), sql); }
    std::vector<std::string> rows(const std::string& sql) { return testing::rows(db(), sql); }

    // An attempt later than this moment still holds its item back; an earlier one no longer does.
    std::int64_t cutoff(EnrichStoreFeature feature) const {
        return kNow - enrich_window_ms(feature);
    }
    // A failed read is reported and then yields an empty list, so the calling test carries on. The
    // default limit is far above the number of rows a test makes, so it cuts nothing off.
    std::vector<std::int64_t> candidates(EnrichStoreFeature feature, std::int64_t limit = 1000) {
        auto found = find_enrich_candidates(store_, feature, cutoff(feature), limit);
        EXPECT_TRUE(found) << found.error().display();
        return found ? *found : std::vector<std::int64_t>{};
    }
    // A failure gives -1, which no real count can equal, so the caller's comparison fails as well.
    std::int64_t left(EnrichStoreFeature feature) {
        auto counted = count_enrich_left(store_, feature, cutoff(feature));
        EXPECT_TRUE(counted) << counted.error().display();
        return counted.value_or(-1);
    }
    std::int64_t tried(EnrichStoreFeature feature) {
        auto counted = count_enrich_tried(store_, feature, cutoff(feature));
        EXPECT_TRUE(counted) << counted.error().display();
        return counted.value_or(-1);
    }
    // The assertion leaves only this helper, not the test that called it.
    void record(EnrichStoreFeature feature, std::int64_t subject, std::int64_t at) {
        auto recorded = record_enrich_attempt(store_, feature, subject, at);
        ASSERT_TRUE(recorded) << recorded.error().display();
    }
    // An album of one present track with `release` in its tags (none when empty).
    void album(std::int64_t id, const std::string& cover_hash, const std::string& release) {
        // cover_hash is pasted in as SQL, so callers pass NULL or a literal with its own quotes;
        // release is plain text.
        exec("INSERT INTO albums (id, title, album_artist_id, cover_hash) VALUES (" +
             std::to_string(id) + ", 'Album " + std::to_string(id) + "', 1, " + cover_hash + ")");
        add_track(100 + id, "/m/a" + std::to_string(id) + ".flac", "album_id, mb_release_id",
                  std::to_string(id) + ", " + (release.empty() ? "NULL" : "'" + release + "'"));
    }
    // An artist that is the first main artist of one present track.
    void artist(std::int64_t id, const std::string& mbid) {
        // mbid is SQL text as well: NULL or a quoted literal.
        exec("INSERT INTO artists (id, name, mb_artist_id) VALUES (" + std::to_string(id) +
             ", 'Artist " + std::to_string(id) + "', " + mbid + ")");
        add_track(200 + id, "/m/r" + std::to_string(id) + ".flac");
        exec("INSERT INTO track_artists (track_id, artist_id, role, position) VALUES (" +
             std::to_string(200 + id) + ", " + std::to_string(id) + ", 'main', 0)");
    }
};

TEST_F(EnrichProgress, TheCandidatesOfEachFeatureFollowTheirRules) {
    using F = EnrichStoreFeature;
    // Lyrics: tracks 1-7.
    for (int id = 1; id <= 7; ++id) {
        add_track(id, "/m/" + std::to_string(id) + ".flac");
    }
    exec(
        "INSERT INTO lyrics (track_id, source, kind, content) VALUES "
        "(1, 'sidecar', 'plain', 'x'), (2, 'embedded', 'plain', 'x'), (3, 'sidecar', 'synced', "
        "'x'), (4, 'embedded', 'word', 'x'), (5, 'user', 'plain', 'x'), (6, 'online', 'plain', "
        "'x')");
    exec(
        "INSERT INTO tracks (id, root_id, path, title, added_at, updated_at) VALUES "
        "(8, 1, '/m/8.flac', '  ', 1, 1)");
    // Track 7 has no lyrics row, so being missing is the only thing that keeps it out.
    exec("UPDATE tracks SET missing_since = 5 WHERE id = 7");
    add_track(9, "/m/9.flac");
    exec("INSERT INTO lyrics_online_skip (track_id, set_at) VALUES (9, 1)");
    add_track(10, "/m/10.flac");
    // Covers: albums 1-6.
    album(1, "NULL", kRelease);
    album(2, "''", kRelease);
    album(3, "'abc.jpg'", kRelease);
    album(4, "NULL", "");
    album(5, "NULL", kRelease);
    // Album 5 is otherwise the same as album 1, so the choice alone makes the difference.
    exec(
        "INSERT INTO album_cover_choice (album_id, cover_hash, source, set_at) VALUES "
        "(5, 'x.jpg', 'user', 1)");
    album(6, "NULL", "");
    // Track 106 is the track of album 6, whose own release tag is NULL; the release can come only
    // from this match.
    exec(
        "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, title, "
        "release_mbid, updated_at) VALUES ('track', 106, 'm', 1, 'confirmed', 'T', 'rel', 1)");
    // Artist information: artists 11-15.
    artist(11, "'5b11f4ce-a62d-471e-81fc-a69a8278c7da'");
    artist(12, "''");
    artist(13, "NULL");
    // Track 213 belongs to artist 13. The status here is 'auto' where album 6 had 'confirmed':
    // both count as accepted.
    exec(
        "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, title, "
        "artist_mbid, updated_at) VALUES ('track', 213, 'm', 1, 'auto', 'T', 'art', 1)");
    artist(14, "'x'");
    exec("INSERT INTO artist_info_hidden (artist_id, hidden_at) VALUES (14, 1)");
    artist(15, "'y'");
    // Track 215 is the only track of artist 15. Going offline also takes it out of the lyrics
    // list, which therefore ends at 214.
    exec("UPDATE tracks SET root_offline = 1 WHERE id = 215");

    struct Case {
        const char* reason;
        F feature;
        std::vector<std::int64_t> wanted;
    };
    const std::vector<Case> cases = {
        // 1, 2: plain lyrics from a sidecar or the tags still want online lyrics; 3, 4: timed
        // lyrics of any source do not; 5, 6: the user's or online text; 7 missing, 8 untitled,
        // 9 turned down; 10 and the album and artist tracks have no lyrics at all.
        {"lyrics", F::Lyrics, {1, 2, 10, 101, 102, 103, 104, 105, 106, 211, 212, 213, 214}},
        // 1 no hash, 2 an empty hash counts as none, 3 has a cover, 4 no release, 5 chosen,
        // 6 the release of an accepted match.
        {"covers", F::Covers, {1, 2, 6}},
        // 11 its own id, 12 an empty id, 13 an id from an accepted match of its first main
        // artist's track, 14 hidden, 15 only an offline track.
        {"artist information", F::ArtistInfo, {11, 13}},
    };
    for (const auto& c : cases) {
        // Comparing whole vectors checks the order too: ids come back ascending.
        EXPECT_EQ(candidates(c.feature), c.wanted) << c.reason;
        EXPECT_EQ(left(c.feature), static_cast<std::int64_t>(c.wanted.size()))
            << c.reason << ": the count is over the same body";
        EXPECT_EQ(candidates(c.feature, 1), std::vector<std::int64_t>{c.wanted.front()})
            << c.reason << ": the limit keeps the lowest ids";
    }
}

TEST_F(EnrichProgress, AnItemTriedWithinItsWindowIsNotOffered) {
    using F = EnrichStoreFeature;
    add_track(1, "/m/1.flac");
    album(1, "NULL", kRelease);
    artist(11, "'x'");
    struct Case {
        const char* reason;
        F feature;
        std::int64_t subject;
        std::int64_t days_ago;
        bool offered;
    };
    // The pairs close in on each window from both sides: between 13 and 15 days for lyrics and
    // covers, between 29 and 31 for artist information.
    const std::vector<Case> cases = {
        {"lyrics tried 13 days ago", F::Lyrics, 1, 13, false},
        {"lyrics tried 15 days ago", F::Lyrics, 1, 15, true},
        {"a cover tried 13 days ago", F::Covers, 1, 13, false},
        {"a cover tried 15 days ago", F::Covers, 1, 15, true},
        {"artist information tried 15 days ago", F::ArtistInfo, 11, 15, false},
        {"artist information tried 29 days ago", F::ArtistInfo, 11, 29, false},
        {"artist information tried 31 days ago", F::ArtistInfo, 11, 31, true},
    };
    for (const auto& c : cases) {
        // Each case starts without attempts, so the tried count below can only come from its own.
        exec("DELETE FROM enrich_tried");
        // For 13 days this is 1,700,000,000,000 - 13 * 86,400,000 = 1,698,876,800,000.
        record(c.feature, c.subject, kNow - c.days_ago * kDayMs);
        const auto found = candidates(c.feature);
        // Membership is tested rather than the whole list, since the lyrics candidates also
        // include tracks 101 and 211.
        EXPECT_EQ(std::find(found.begin(), found.end(), c.subject) != found.end(), c.offered)
            << c.reason;
        // The row still exists after 15 days, but an attempt outside the window is not counted as
        // tried.
        EXPECT_EQ(tried(c.feature), c.offered ? 0 : 1) << c.reason;
    }
}

TEST_F(EnrichProgress, AnAttemptKeepsOneRowPerItemAndGoesWithItsItem) {
    using F = EnrichStoreFeature;
    add_track(1, "/m/1.flac");
    album(1, "NULL", kRelease);
    artist(11, "'x'");
    record(F::Lyrics, 1, kNow - 20 * kDayMs);
    record(F::Lyrics, 1, kNow - kDayMs);
    record(F::Covers, 1, kNow - kDayMs);
    record(F::ArtistInfo, 11, kNow - kDayMs);
    // Each feature has one row here, so ordering by its stored name is enough to fix the order.
    EXPECT_EQ(rows("SELECT feature, subject_id, tried_at FROM enrich_tried ORDER BY feature"),
              (std::vector<std::string>{"artist_info|11|" + std::to_string(kNow - kDayMs),
                                        "covers|1|" + std::to_string(kNow - kDayMs),
                                        "lyrics|1|" + std::to_string(kNow - kDayMs)}))
        << "the second attempt moved the time of the one row";

    // A cover the user chose later: still tried, no longer left.
    exec(
        "INSERT INTO album_cover_choice (album_id, cover_hash, source, set_at) VALUES "
        "(1, 'x.jpg', 'user', 1)");
    exec("DELETE FROM enrich_tried WHERE feature = 'covers'");
    record(F::Covers, 1, kNow - kDayMs);
    // The tried count goes by the attempt alone and does not ask whether the album still wants a
    // cover.
    EXPECT_EQ(tried(F::Covers), 1);
    EXPECT_EQ(left(F::Covers), 0);

    // Deleted items take their rows with them, so a new item reusing the id is asked.
    exec(
        "DELETE FROM track_artists; DELETE FROM album_cover_choice; DELETE FROM tracks; "
        "DELETE FROM albums; DELETE FROM artists WHERE id = 11");
    // Nothing above deletes from enrich_tried directly; its rows went along with their items.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM enrich_tried"), std::vector<std::string>{"0"});
    add_track(1, "/m/new.flac");
    album(1, "NULL", kRelease);
    artist(11, "'x'");
    // Only the first id is compared, because tracks 101 and 211 follow it. The attempts were one
    // day old, so a surviving row would have kept its item out of these three lists.
    EXPECT_EQ(candidates(F::Lyrics).front(), 1);
    EXPECT_EQ(candidates(F::Covers), std::vector<std::int64_t>{1});
    EXPECT_EQ(candidates(F::ArtistInfo), std::vector<std::int64_t>{11});
}

TEST_F(EnrichProgress, FailedStatementsCarryTheirOwnCodes) {
    // Lyrics and artist information read their kept lists rather than the attempts: all go.
    exec("DROP TABLE enrich_tried");
    exec("DROP TABLE enrich_lyrics_wanted");
    exec("DROP TABLE enrich_artists_with_mbid");
    for (const auto feature :
         {EnrichStoreFeature::Lyrics, EnrichStoreFeature::Covers, EnrichStoreFeature::ArtistInfo}) {
        // The cutoff and limit have no bearing on the result, as the statement fails whatever they
        // are.
        auto found = find_enrich_candidates(store_, feature, 0, 1);
        // error() may be read only once the call is known to have failed, hence an assertion that
        // stops the test.
        ASSERT_FALSE(found);
        EXPECT_EQ(store_error_code(found.error()), "DB_ENRICH_READ_FAILED");
        auto counted = count_enrich_left(store_, feature, 0);
        ASSERT_FALSE(counted);
        EXPECT_EQ(store_error_code(counted.error()), "DB_ENRICH_READ_FAILED");
        auto tried_count = count_enrich_tried(store_, feature, 0);
        ASSERT_FALSE(tried_count);
        EXPECT_EQ(store_error_code(tried_count.error()), "DB_ENRICH_READ_FAILED");
        auto recorded = record_enrich_attempt(store_, feature, 1, kNow);
        ASSERT_FALSE(recorded);
        // The write error is also converted to the application's form, whose message carries the
        // code and no SQL or table name.
        const auto error = store_error_to_app_error(recorded.error());
        EXPECT_EQ(error.code(), "DB_ENRICH_WRITE_FAILED");
        EXPECT_EQ(error.message(), "database operation failed (DB_ENRICH_WRITE_FAILED)");
    }
}

}  // namespace
}  // namespace zuno::store::enrich
