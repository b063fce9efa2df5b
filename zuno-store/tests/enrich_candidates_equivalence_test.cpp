// The enrichment reads that run against their plain statements: one generated library, given the
// same lyrics, matches, covers, hidden artists and attempts, is written into a database with the
// newest schema and into one that stops before the enrichment indexes. Every find (each limit)
// and count of ours on the newest, and the count of tracks still to match, must equal, row for
// row, what the plain statement gives on the older database, at several cutoffs and after
// deletions.
#include <gtest/gtest.h>

#include "edge_track_states.hpp"
#include "kept_lookup_lists.hpp"
#include "migrations/migration.hpp"
#include "statement_diff.hpp"
#include "store_test_support.hpp"
#include "zuno/store/enrich.hpp"
#include "zuno/store/matches.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store::enrich_equivalence {
namespace {

using enrich::EnrichStoreFeature;
using store::testing::SqlBind;

constexpr std::int64_t kSchemaBeforeEnrichIndexes = 27;
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr std::int64_t kDayMs = 86'400'000;

zuno::testing::LibraryShape small_shape() {
    auto shape = zuno::testing::small_library_shape();
    shape.play_events = 2'000;
    return shape;
}

// The same rows on both sides, chosen so that each test of the bodies meets both answers.
void add_enrichment_rows(sqlite::Connection& db) {
    using store::testing::exec;
    const std::string now = std::to_string(kNow);
    const std::string day = std::to_string(kDayMs);
    exec(db, "BEGIN");
    store::testing::mark_edge_tracks(db);
    // Release ids of their own: set, empty or none.
    exec(db,
         "UPDATE tracks SET mb_release_id = CASE id % 3 WHEN 0 THEN 'release-' || id WHEN 1 "
         "THEN '' ELSE NULL END WHERE id % 7 = 0");
    // Online lyrics turned down, and lyrics of every source and kind (some tracks two rows).
    exec(db,
         "INSERT INTO lyrics_online_skip (track_id, set_at) SELECT id, 1 FROM tracks"
         " WHERE id % 17 = 0");
    exec(db,
         "INSERT OR REPLACE INTO lyrics (track_id, source, kind, content) SELECT id, CASE id % 4 "
         "WHEN 0 "
         "THEN 'user' WHEN 1 THEN 'sidecar' WHEN 2 THEN 'embedded' ELSE 'online' END, CASE id % "
         "5 WHEN 0 THEN 'synced' WHEN 1 THEN 'word' ELSE 'plain' END, 'la' FROM tracks WHERE "
         "id % 3 = 0");
    exec(db,
         "INSERT OR IGNORE INTO lyrics (track_id, source, kind, content) SELECT id, 'embedded', "
         "'plain', 'la' FROM tracks WHERE id % 6 = 0");
    // Matches of every status, with release and artist ids set, empty or none.
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid, "
         "release_mbid, updated_at) SELECT 'track', id, 'mbid-' || id, 0.9, CASE id % 4 WHEN 0 "
         "THEN 'pending' WHEN 1 THEN 'auto' WHEN 2 THEN 'confirmed' ELSE 'rejected' END, CASE "
         "id % 3 WHEN 0 THEN 'artist-' || (id % 50) WHEN 1 THEN '' ELSE NULL END, CASE id / 5 "
         "% 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'release-' || (id % 90) END, 1 FROM tracks "
         "WHERE id % 5 IN (0, 2)");
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid, "
         "release_mbid, updated_at) SELECT 'album', id, 'album-' || id, 0.9, 'auto', 'a', 'r', "
         "1 FROM albums WHERE id % 3 = 0");
    // A second main artist of some tracks, which is not the first.
    exec(db,
         "UPDATE track_artists SET position = 1 WHERE role = 'main' AND position = 0 AND "
         "track_id % 10 = 0");
    // Covers shown (a hash, an empty one, none) and chosen.
    exec(db,
         "UPDATE albums SET cover_hash = CASE id % 4 WHEN 0 THEN printf('%032x.jpg', id) WHEN "
         "1 THEN '' ELSE NULL END");
    exec(db,
         "INSERT INTO album_cover_choice (album_id, cover_hash, source, set_at) SELECT id, "
         "'chosen', 'user', 1 FROM albums WHERE id % 9 = 0");
    // Artists with their own id (set or empty), and hidden ones.
    exec(db,
         "UPDATE artists SET mb_artist_id = CASE id % 2 WHEN 0 THEN 'own-' || id ELSE '' END "
         "WHERE id % 13 IN (0, 1)");
    exec(db,
         "INSERT INTO artist_info_hidden (artist_id, hidden_at) SELECT id, 1 FROM artists"
         " WHERE id % 19 = 0");
    // Attempts from now back to 40 days ago, some exactly at a window's edge, and some of ids
    // no item has.
    for (const char* feature : {"lyrics", "covers", "artist_info"}) {
        exec(db, std::string("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 "
                             "FROM n WHERE value < 3000) INSERT INTO enrich_tried (feature, "
                             "subject_id, tried_at) SELECT '") +
                     feature + "', value, " + now + " - (value % 41) * " + day +
                     " FROM n WHERE value % 2 = 0 OR value > 2600");
    }
    exec(db, "INSERT OR REPLACE INTO online_match_tried (track_id, tried_at, outcome) SELECT id, " +
                 now + " - (id % 41) * " + day + ", 'none' FROM tracks WHERE id % 3 <> 1");
    exec(db, "COMMIT");
}

// The tracks still to match, as the plain statement asks it track by track.
std::string plain_tracks_to_match_count() {
    return "SELECT COUNT(*) FROM tracks t WHERE t.missing_since IS NULL AND t.root_offline = 0 "
           "AND TRIM(t.title) <> '' AND NOT EXISTS (SELECT 1 FROM online_matches m WHERE "
           "m.entity = 'track' AND m.local_id = t.id AND m.status IN ('auto', 'confirmed')) AND "
           "NOT EXISTS (SELECT 1 FROM online_match_tried mt WHERE mt.track_id = t.id AND "
           "mt.tried_at > ?1)";
}

class EnrichCandidatesEquivalence : public ::testing::Test {
  protected:
    // Built in each test's set-up, so that a failing build fails the test instead of skipping it.
    void SetUp() override { ASSERT_NO_THROW(shared_ = std::make_unique<Shared>()); }
    void TearDown() override { shared_.reset(); }

    struct Shared {
        store::testing::TempFolder folder{"zuno-enrich-equivalence"};
        std::optional<sqlite::Connection> ours;
        std::optional<sqlite::Connection> plain;

        Shared() {
            const auto ours_path = folder.path() / "ours.db";
            const auto plain_path = folder.path() / "plain.db";
            std::filesystem::copy_file(
                zuno::testing::track_library_path(std::nullopt, small_shape()), ours_path);
            std::filesystem::copy_file(
                zuno::testing::track_library_path(kSchemaBeforeEnrichIndexes, small_shape()),
                plain_path);
            ours.emplace(store::testing::connect(ours_path));
            plain.emplace(store::testing::connect(plain_path));
            add_enrichment_rows(*ours);
            add_enrichment_rows(*plain);
        }
    };
    static std::unique_ptr<Shared> shared_;

    static sqlite::Connection& ours() { return *shared_->ours; }
    static sqlite::Connection& plain() { return *shared_->plain; }

    static void each(const std::string& sql) {
        store::testing::exec(ours(), sql);
        store::testing::exec(plain(), sql);
    }

    // A write of track rows with the test's own statement, which the store's writers would
    // follow with the lookup lists: ours has them written again from the rows.
    static void each_on_tracks(const std::string& sql) {
        each(sql);
        zuno::testing::refill_lookup_lists(ours());
    }

    // Every feature at cutoffs around its window, plus one before all attempts and one after.
    static void expect_same_answers(const std::string& step) {
        const auto wanted = store::testing::typed_rows(
            plain(), std::string(store::testing::kPlainLyricsWanted), {});
        ASSERT_FALSE(wanted.empty()) << step;
        EXPECT_EQ(
            store::testing::typed_rows(ours(), std::string(store::testing::kKeptLyricsWanted), {}),
            wanted)
            << step << ": the kept list of tracks wanting lyrics";
        const auto with_mbid = store::testing::typed_rows(
            plain(), std::string(store::testing::kPlainArtistsWithMbid), {});
        ASSERT_FALSE(with_mbid.empty()) << step;
        EXPECT_EQ(store::testing::typed_rows(ours(),
                                             std::string(store::testing::kKeptArtistsWithMbid), {}),
                  with_mbid)
            << step << ": the kept list of artists with an id";
        for (const auto feature : {EnrichStoreFeature::Lyrics, EnrichStoreFeature::Covers,
                                   EnrichStoreFeature::ArtistInfo}) {
            const std::string name(enrich::enrich_feature_name(feature));
            const std::string body(enrich::enrich_candidate_body(feature));
            const std::int64_t edge = kNow - enrich::enrich_window_ms(feature);
            for (const std::int64_t cutoff :
                 {edge, edge - 1, edge + kDayMs / 2, std::int64_t{0}, kNow + 1}) {
                const std::string what = step + ", " + name + ", cutoff " + std::to_string(cutoff);
                for (const std::int64_t limit : {1, 2, 25, 200, 1'000'000}) {
                    const std::vector<SqlBind> binds{cutoff, limit};
                    const auto want = store::testing::typed_rows(
                        plain(), "SELECT " + body + " ORDER BY 1 LIMIT ?2", binds);
                    const auto got = store::testing::typed_rows(
                        ours(), enrich::find_enrich_candidates_sql(feature), binds);
                    EXPECT_EQ(got, want) << what << ", limit " << limit;
                    if (limit == 25) {
                        EXPECT_FALSE(want.empty()) << what << ": the case has candidates";
                    }
                }
                const std::vector<SqlBind> binds{cutoff};
                EXPECT_EQ(
                    store::testing::typed_rows(ours(), matches::count_tracks_to_match_sql(), binds),
                    store::testing::typed_rows(plain(), plain_tracks_to_match_count(), binds))
                    << what << ": tracks to match";
                EXPECT_EQ(store::testing::typed_rows(ours(), enrich::count_enrich_left_sql(feature),
                                                     binds),
                          store::testing::typed_rows(
                              plain(), "SELECT COUNT(*) FROM (SELECT " + body + ")", binds))
                    << what;
            }
        }
    }
};

std::unique_ptr<EnrichCandidatesEquivalence::Shared> EnrichCandidatesEquivalence::shared_;

TEST_F(EnrichCandidatesEquivalence, FindsAndCountsAnswerAsThePlainBodies) {
    // Only the newest side has the enrichment indexes, and ours read through them.
    EXPECT_EQ(store::testing::one(ours(),
                                  "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                  "'idx_tracks_present_by_id'"),
              "1");
    EXPECT_EQ(store::testing::one(plain(),
                                  "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                  "'idx_tracks_present_by_id'"),
              "0");
    expect_same_answers("as written");

    // Deleted tracks, albums and artists take their attempts along; titles come back; a track
    // turns missing and its root comes back online.
    each("DELETE FROM tracks WHERE id % 41 = 0");
    each("DELETE FROM album_cover_choice WHERE album_id % 27 = 0");
    each("DELETE FROM albums WHERE id % 43 = 0");
    each(
        "DELETE FROM artists WHERE id % 47 = 0 AND id NOT IN (SELECT artist_id FROM "
        "track_artists) AND id NOT IN (SELECT album_artist_id FROM albums WHERE "
        "album_artist_id IS NOT NULL)");
    each_on_tracks("UPDATE tracks SET title = 'Back ' || id WHERE id % 37 = 0 AND id % 74 = 0");
    each_on_tracks("UPDATE tracks SET missing_since = 9 WHERE id % 53 = 0");
    each_on_tracks("UPDATE tracks SET root_offline = 0 WHERE id % 62 = 0");
    each("DELETE FROM lyrics WHERE track_id % 12 = 0");
    each("DELETE FROM artist_info_hidden WHERE artist_id % 38 = 0");
    expect_same_answers("after edits");

    // Lyrics that lose their timing, move to another source or come from the user; a timed row
    // replaced by a plain one of the same key; refusals of online lyrics taken back and new ones;
    // attempts that come, move across the window's edge, move to another item or go.
    each("UPDATE lyrics SET kind = 'plain' WHERE track_id % 10 = 5 AND kind <> 'plain'");
    each(
        "UPDATE OR IGNORE lyrics SET source = 'online' WHERE track_id % 14 = 3 AND source = "
        "'sidecar'");
    each(
        "INSERT OR REPLACE INTO lyrics (track_id, source, kind, content) SELECT id, 'user', "
        "'plain', 'x' FROM tracks WHERE id % 25 = 0");
    each(
        "INSERT OR REPLACE INTO lyrics (track_id, source, kind, content) SELECT track_id, "
        "source, 'plain', 'y' FROM lyrics WHERE kind <> 'plain' AND track_id % 4 = 2");
    each("DELETE FROM lyrics_online_skip WHERE track_id % 34 = 0");
    each(
        "INSERT OR IGNORE INTO lyrics_online_skip (track_id, set_at) SELECT id, 1 FROM tracks "
        "WHERE id % 29 = 1");
    each("INSERT INTO enrich_tried (feature, subject_id, tried_at) SELECT 'lyrics', id, " +
         std::to_string(kNow) + " - (id % 30) * " + std::to_string(kDayMs / 2) +
         " FROM tracks WHERE id % 5 = 3 ON CONFLICT (feature, subject_id) DO UPDATE SET "
         "tried_at = excluded.tried_at");
    each(
        "UPDATE enrich_tried SET subject_id = subject_id + 1000000 WHERE feature = 'lyrics' AND "
        "subject_id % 7 = 3");
    each("DELETE FROM enrich_tried WHERE feature = 'lyrics' AND subject_id % 11 = 4");
    expect_same_answers("after lyrics, refusals and attempts");

    // What gives an artist an id to look up: matches accepted and refused, given or losing their
    // artist id, going or moving to another track or entity; first-main credits that go, come,
    // move down a place, change role or artist; artists' own ids set and cleared; artists that
    // come with an id and go; hidden ones; attempts that come, move and go.
    each(
        "UPDATE online_matches SET status = 'rejected' WHERE entity = 'track' AND local_id % 7 = "
        "1 AND status IN ('auto', 'confirmed')");
    each(
        "UPDATE online_matches SET status = 'confirmed' WHERE entity = 'track' AND local_id % 8 "
        "= 0 AND status = 'pending'");
    each("UPDATE online_matches SET artist_mbid = '' WHERE entity = 'track' AND local_id % 11 = 2");
    each(
        "UPDATE online_matches SET artist_mbid = 'late-' || local_id WHERE entity = 'track' AND "
        "artist_mbid IS NULL AND local_id % 3 = 2");
    each(
        "DELETE FROM online_matches WHERE entity = 'track' AND local_id % 13 = 5 AND status IN "
        "('auto', 'confirmed')");
    each(
        "UPDATE OR IGNORE online_matches SET local_id = local_id + 1 WHERE entity = 'track' AND "
        "local_id % 16 = 2 AND local_id + 1 IN (SELECT id FROM tracks)");
    each("UPDATE online_matches SET entity = 'album' WHERE entity = 'track' AND local_id % 21 = 1");
    each(
        "INSERT OR IGNORE INTO online_matches (entity, local_id, mbid, confidence, status, "
        "artist_mbid, updated_at) SELECT 'track', id, 'new-' || id, 0.8, 'auto', 'new-artist', 1 "
        "FROM tracks WHERE id % 5 = 4 AND id % 2 = 0");
    each("DELETE FROM track_artists WHERE role = 'main' AND track_id % 9 = 4");
    each(
        "INSERT OR IGNORE INTO track_artists (track_id, artist_id, role, position) SELECT id, "
        "id % 120 + 1, 'main', 0 FROM tracks WHERE id % 9 = 4");
    each(
        "UPDATE track_artists SET position = 1 WHERE role = 'main' AND position = 0 AND "
        "track_id % 12 = 7");
    each(
        "UPDATE OR IGNORE track_artists SET role = 'feat' WHERE role = 'main' AND track_id % 17 = "
        "3");
    each(
        "UPDATE OR IGNORE track_artists SET artist_id = artist_id % 60 + 1 WHERE role = 'main' "
        "AND track_id % 15 = 7");
    each("UPDATE artists SET mb_artist_id = NULL WHERE id % 26 = 0");
    each("UPDATE artists SET mb_artist_id = '' WHERE id % 13 = 0 AND id % 2 = 0 AND id % 3 = 0");
    each("UPDATE artists SET mb_artist_id = 'own-late-' || id WHERE id % 31 = 5");
    each(
        "INSERT INTO artists (name, mb_artist_id) VALUES ('Came with an id', 'own-new'), "
        "('Came without', NULL)");
    each(
        "DELETE FROM artists WHERE id % 23 = 0 AND id NOT IN (SELECT artist_id FROM "
        "track_artists) AND id NOT IN (SELECT album_artist_id FROM albums WHERE "
        "album_artist_id IS NOT NULL)");
    each(
        "INSERT OR IGNORE INTO artist_info_hidden (artist_id, hidden_at) SELECT id, 1 FROM "
        "artists WHERE id % 33 = 2");
    each("INSERT INTO enrich_tried (feature, subject_id, tried_at) SELECT 'artist_info', id, " +
         std::to_string(kNow) + " - (id % 62) * " + std::to_string(kDayMs / 2) +
         " FROM artists WHERE id % 4 = 1 ON CONFLICT (feature, subject_id) DO UPDATE SET "
         "tried_at = excluded.tried_at");
    each(
        "UPDATE enrich_tried SET subject_id = subject_id + 1 WHERE feature = 'artist_info' AND "
        "subject_id % 10 = 3 AND subject_id + 1 NOT IN (SELECT subject_id FROM enrich_tried "
        "WHERE feature = 'artist_info')");
    each(
        "UPDATE enrich_tried SET feature = 'covers' WHERE feature = 'artist_info' AND "
        "subject_id % 14 = 5 AND subject_id NOT IN (SELECT subject_id FROM enrich_tried WHERE "
        "feature = 'covers')");
    each("DELETE FROM enrich_tried WHERE feature = 'artist_info' AND subject_id % 9 = 2");
    expect_same_answers("after matches, credits, artists and their attempts");

    // What decides an album's want of a cover: covers shown, cleared or emptied (moving albums
    // in and out of the list of albums without one), choices made and taken back, release ids of
    // tracks set and cleared; cover attempts that come, move across the window's edge, move to
    // another album or go.
    each(
        "UPDATE albums SET cover_hash = CASE WHEN cover_hash IS NULL THEN '' WHEN cover_hash = '' "
        "THEN printf('%032x.jpg', id) ELSE NULL END WHERE id % 5 = 2");
    each(
        "INSERT OR IGNORE INTO album_cover_choice (album_id, cover_hash, source, set_at) SELECT "
        "id, 'chosen', 'online', 1 FROM albums WHERE id % 11 = 3");
    each("DELETE FROM album_cover_choice WHERE album_id % 4 = 1");
    each("UPDATE tracks SET mb_release_id = 'late-' || id WHERE id % 23 = 4");
    each("UPDATE tracks SET mb_release_id = NULL WHERE id % 14 = 0");
    each("INSERT INTO enrich_tried (feature, subject_id, tried_at) SELECT 'covers', id, " +
         std::to_string(kNow) + " - (id % 30) * " + std::to_string(kDayMs / 2) +
         " FROM albums WHERE id % 3 = 1 ON CONFLICT (feature, subject_id) DO UPDATE SET "
         "tried_at = excluded.tried_at");
    each(
        "UPDATE enrich_tried SET subject_id = subject_id + 1 WHERE feature = 'covers' AND "
        "subject_id % 8 = 3 AND subject_id + 1 NOT IN (SELECT subject_id FROM enrich_tried "
        "WHERE feature = 'covers')");
    each("DELETE FROM enrich_tried WHERE feature = 'covers' AND subject_id % 10 = 7");
    expect_same_answers("after covers, choices and their attempts");
}

TEST(EnrichLyricsPlans, TheLyricsReadsKeepToTheKeptList) {
    // Without statistics (the program never gathers them): the find merges the never-tried
    // tracks and the range of the older attempts, each from its own index, and the count reads
    // the range of the recent attempts; neither reads a track, a lyrics row or an attempt.
    store::testing::TempFolder folder{"zuno-enrich-plans"};
    store::testing::make_database_at(
        folder.path() / "library.db",
        static_cast<std::int64_t>(migrations::all_migrations().size()));
    auto db = store::testing::connect(folder.path() / "library.db");
    const auto plan = [&](const std::string& sql) {
        std::string text;
        for (const auto& row : store::testing::rows(db, "EXPLAIN QUERY PLAN " + sql))
            text += row + "\n";
        return text;
    };
    const std::string find = plan(enrich::find_enrich_candidates_sql(EnrichStoreFeature::Lyrics));
    EXPECT_NE(find.find("idx_enrich_lyrics_wanted_untried"), std::string::npos) << find;
    EXPECT_NE(find.find("idx_enrich_lyrics_wanted_tried (tried_at<?)"), std::string::npos) << find;
    const std::string count = plan(enrich::count_enrich_left_sql(EnrichStoreFeature::Lyrics));
    EXPECT_NE(count.find("idx_enrich_lyrics_wanted_tried (tried_at>?)"), std::string::npos)
        << count;
    for (const auto& text : {find, count})
        for (const char* table : {"tracks", "lyrics ", "enrich_tried", "lyrics_online_skip"})
            EXPECT_EQ(text.find(table), std::string::npos) << table << " in\n" << text;
}

TEST(EnrichArtistInfoPlans, TheArtistReadsWalkTheKeptListInOrder) {
    // Without statistics: the find and the count walk the list of artists with an id in artist
    // order, with nothing sorted, and read no match row; only the listed artists are tested for
    // a present track.
    store::testing::TempFolder folder{"zuno-enrich-artist-plans"};
    store::testing::make_database_at(
        folder.path() / "library.db",
        static_cast<std::int64_t>(migrations::all_migrations().size()));
    auto db = store::testing::connect(folder.path() / "library.db");
    const auto plan = [&](const std::string& sql) {
        std::string text;
        for (const auto& row : store::testing::rows(db, "EXPLAIN QUERY PLAN " + sql))
            text += row + "\n";
        return text;
    };
    for (const auto& sql : {enrich::find_enrich_candidates_sql(EnrichStoreFeature::ArtistInfo),
                            enrich::count_enrich_left_sql(EnrichStoreFeature::ArtistInfo)}) {
        const std::string text = plan(sql);
        EXPECT_NE(text.find("SCAN w"), std::string::npos) << text;
        EXPECT_EQ(text.find("TEMP B-TREE"), std::string::npos) << text;
        for (const char* table : {"online_matches", "enrich_tried", "SCAN a", "SCAN t"})
            EXPECT_EQ(text.find(table), std::string::npos) << table << " in\n" << text;
    }
}

TEST(EnrichCoverPlans, TheCoverReadsMergeTheAlbumsWithoutCoverWithTheRecentAttempts) {
    // Without statistics: the find and the count walk the albums that show no cover and the
    // cover attempts, each in album order through its own index, and merge them with nothing
    // sorted; no album row is read to test its cover and no attempt is probed album by album.
    store::testing::TempFolder folder{"zuno-enrich-cover-plans"};
    store::testing::make_database_at(
        folder.path() / "library.db",
        static_cast<std::int64_t>(migrations::all_migrations().size()));
    auto db = store::testing::connect(folder.path() / "library.db");
    const auto plan = [&](const std::string& sql) {
        std::string text;
        for (const auto& row : store::testing::rows(db, "EXPLAIN QUERY PLAN " + sql))
            text += row + "\n";
        return text;
    };
    for (const auto& sql : {enrich::find_enrich_candidates_sql(EnrichStoreFeature::Covers),
                            enrich::count_enrich_left_sql(EnrichStoreFeature::Covers)}) {
        const std::string text = plan(sql);
        for (const char* step : {"MERGE (EXCEPT)", "SCAN al USING INDEX idx_albums_without_cover",
                                 "SEARCH x USING PRIMARY KEY (feature=?)"})
            EXPECT_NE(text.find(step), std::string::npos) << step << " not in\n" << text;
        for (const char* step : {"TEMP B-TREE", "subject_id=?", "SCAN al\n"})
            EXPECT_EQ(text.find(step), std::string::npos) << step << " in\n" << text;
    }
}

}  // namespace
}  // namespace zuno::store::enrich_equivalence
