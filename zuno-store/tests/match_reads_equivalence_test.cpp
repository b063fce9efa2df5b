// The matching store's reads against the plain statements they replace: one generated library,
// given the same match rows of every status (several candidates a track, equal and unequal
// confidences, tracks with two accepted rows, rows of albums and artists), tries on both sides
// of the cutoffs, and missing, offline and blank-titled tracks, is written into a database with
// the newest schema and into one that stops before the match indexes. Ours on the newest must
// answer, row for row and in order, what the plain statements answer on the older database, at
// several cutoffs and limits, before and after deletions and decisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <string>

#include "edge_track_states.hpp"
#include "kept_lookup_lists.hpp"
#include "migrations/migration.hpp"
#include "migrations/runner.hpp"
#include "statement_diff.hpp"
#include "store_test_support.hpp"
#include "zuno/store/covers.hpp"
#include "zuno/store/enrich.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/lyrics_store.hpp"
#include "zuno/store/matches.hpp"
#include "zuno/store/metadata_edits.hpp"
#include "zuno/store/relink_track.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/sync_lookups.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store::match_equivalence {
namespace {

using matches::MatchReviewStatus;
using store::testing::SqlBind;
using store::testing::SqlValue;
using Rows = std::vector<std::vector<SqlValue>>;

constexpr std::int64_t kSchemaBeforeMatchIndexes = 29;
constexpr std::int64_t kSchemaBeforeUnsettledList = 30;
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr std::int64_t kDayMs = 86'400'000;

// The statements as they ran before the match indexes: each track probed for an accepted match
// and a recent try, and the counts as distinct tracks of the status lists.
constexpr std::string_view kPlainNotYetLookedUp =
    " AND NOT EXISTS (SELECT 1 FROM online_matches m WHERE m.entity = 'track'"
    " AND m.local_id = t.id AND m.status IN ('auto', 'confirmed'))"
    " AND NOT EXISTS (SELECT 1 FROM online_match_tried mt WHERE mt.track_id = t.id"
    " AND mt.tried_at > ?1)";

std::string plain_count() {
    return "SELECT COUNT(*) FROM tracks t WHERE t.missing_since IS NULL AND t.root_offline = 0"
           " AND TRIM(t.title) <> ''" +
           std::string(kPlainNotYetLookedUp);
}

std::string plain_load() {
    return "SELECT t.id, t.path, t.title, COALESCE(("
           " SELECT group_concat(name, ', ') FROM ("
           " SELECT a.name AS name FROM track_artists ta JOIN artists a ON a.id = ta.artist_id"
           " WHERE ta.track_id = t.id AND ta.role = 'main' ORDER BY ta.position, a.id)), ''),"
           " NULLIF(al.title, ''), t.duration_ms, t.track_total, t.year, t.mb_recording_id"
           " FROM tracks t LEFT JOIN albums al ON al.id = t.album_id WHERE t.missing_since IS"
           " NULL AND t.root_offline = 0 AND TRIM(t.title) <> ''" +
           std::string(kPlainNotYetLookedUp) + " ORDER BY t.id LIMIT ?2";
}

constexpr std::string_view kPlainCounts =
    "SELECT (SELECT COUNT(DISTINCT local_id) FROM online_matches WHERE entity = 'track' AND"
    " status = 'pending'), (SELECT COUNT(DISTINCT local_id) FROM online_matches WHERE entity ="
    " 'track' AND status IN ('auto', 'confirmed')), (SELECT COUNT(DISTINCT local_id) FROM"
    " online_matches WHERE entity = 'track' AND status = 'auto')";

// A review page's tracks in the list's order, as the plain statement grouped the whole status.
std::string plain_page(std::string_view status) {
    return "SELECT local_id FROM online_matches WHERE entity = 'track' AND status IN ('" +
           std::string(status) +
           "') GROUP BY local_id ORDER BY MAX(confidence) DESC, local_id LIMIT ?1 OFFSET ?2";
}

// A page's candidates as the plain statement asked them: the status's rows whose track is listed.
std::string plain_candidates(std::string_view status) {
    return "SELECT local_id, mbid, confidence, status, title, artist, album, year, track_number,"
           " track_count, length_ms, artist_mbid, release_mbid FROM online_matches WHERE entity ="
           " 'track' AND status IN ('" +
           std::string(status) +
           "') AND local_id IN (SELECT value FROM json_each(?1)) ORDER BY confidence DESC, mbid";
}

zuno::testing::LibraryShape small_shape() {
    auto shape = zuno::testing::small_library_shape();
    shape.play_events = 2'000;
    return shape;
}

// The same rows on both sides, chosen so that each test of the statements meets both answers.
void add_match_rows(sqlite::Connection& db) {
    using store::testing::exec;
    const std::string now = std::to_string(kNow);
    const std::string day = std::to_string(kDayMs);
    exec(db, "BEGIN");
    store::testing::mark_edge_tracks(db);
    // One to three candidates a track, of every status, their confidences drawn from a few values
    // (ties within a track and across tracks, 1.25 above the scale, 0 and a negative one), for
    // three tracks in four (missing and offline ones too), some with an artist id (set or empty).
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, title, artist,"
         " artist_mbid, updated_at) SELECT 'track', t.id, printf('mbid-%05d-%d', t.id, k.n),"
         " CASE (t.id * 7"
         " + k.n * 3) % 7 WHEN 0 THEN 0.9 WHEN 1 THEN 0.7 WHEN 2 THEN 1.25 WHEN 3 THEN 0.9 WHEN"
         " 4 THEN 0.0 WHEN 5 THEN -0.5 ELSE 0.8999999761581421 END, CASE (t.id + k.n * 5) % 9"
         " WHEN 0 THEN 'auto' WHEN 1 THEN 'confirmed' WHEN 2 THEN 'rejected' WHEN 3 THEN"
         " 'rejected' ELSE 'pending' END, 'T', 'A', CASE t.id % 5 WHEN 2 THEN 'artist-' ||"
         " (t.id % 40) WHEN 3 THEN '' ELSE NULL END, 1 FROM tracks t JOIN (SELECT 1 AS n UNION"
         " ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) k ON k.n <= 1 + t.id % 4 WHERE"
         " t.id % 4 <> 3");
    // Release ids on some candidates (set or empty), which give an album without a cover one to
    // look up.
    exec(db,
         "UPDATE online_matches SET release_mbid = CASE local_id % 3 WHEN 0 THEN 'release-' ||"
         " (local_id % 30) WHEN 1 THEN '' END WHERE entity = 'track' AND local_id % 4 IN (0, 1)");
    // Rows of albums and artists share the table and count for nothing here.
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, updated_at)"
         " SELECT 'album', id, 'album-' || id, 0.95, CASE id % 3 WHEN 0 THEN 'auto' WHEN 1 THEN"
         " 'pending' ELSE 'confirmed' END, 1 FROM albums");
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, updated_at)"
         " SELECT 'artist', id, 'artist-' || id, 0.99, 'pending', 1 FROM artists");
    // Tries from now back to 40 days ago (some exactly at the window's edge), for two tracks in
    // three, matched or not.
    exec(db, "INSERT INTO online_match_tried (track_id, tried_at, outcome) SELECT id, " + now +
                 " - (id % 41) * " + day +
                 ", CASE id % 3 WHEN 0 THEN 'none' ELSE 'review' END FROM tracks WHERE id % 3"
                 " <> 1");
    exec(db, "COMMIT");
}

// Rows grouped by their first column (a track id), keeping their order within a track.
Rows by_track(Rows rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::stoll(a[0].bytes) < std::stoll(b[0].bytes);
    });
    return rows;
}

class MatchReadsEquivalence : public ::testing::Test {
  protected:
    // Built in the test's set-up, so that a failing build fails the test instead of skipping it.
    void SetUp() override {
        const auto ours_path = folder_.path() / "ours.db";
        const auto plain_path = folder_.path() / "plain.db";
        ASSERT_NO_THROW({
            std::filesystem::copy_file(
                zuno::testing::track_library_path(std::nullopt, small_shape()), ours_path);
            std::filesystem::copy_file(
                zuno::testing::track_library_path(kSchemaBeforeMatchIndexes, small_shape()),
                plain_path);
            ours_.emplace(store::testing::connect(ours_path));
            plain_.emplace(store::testing::connect(plain_path));
            add_match_rows(*ours_);
            add_match_rows(*plain_);
        });
        auto opened = store::open_store(ours_path);
        ASSERT_TRUE(opened) << opened.error().debug();
        store_.emplace(opened->store);
    }
    void TearDown() override {
        if (store_)
            store::close_store_pools(*store_);
    }

    void each(const std::string& sql) {
        store::testing::exec(*ours_, sql);
        store::testing::exec(*plain_, sql);
    }

    // A write of track rows with the test's own statement, which the store's writers would
    // follow with the lookup lists: ours has them written again from the rows.
    void each_on_tracks(const std::string& sql) {
        each(sql);
        zuno::testing::refill_lookup_lists(*ours_);
    }

    Rows ours(const std::string& sql, const std::vector<SqlBind>& binds) {
        return store::testing::typed_rows(*ours_, sql, binds);
    }
    Rows plain(const std::string& sql, const std::vector<SqlBind>& binds) {
        return store::testing::typed_rows(*plain_, sql, binds);
    }

    // Both kept lists against their sources, and the count and the load against the plain
    // statements, all on our database alone: for writes made through the store, which the older
    // side lacks.
    void expect_list_kept(const std::string& step) {
        const auto want = ours(std::string(store::testing::kPlainMatchUnsettled), {});
        ASSERT_FALSE(want.empty()) << step;
        EXPECT_EQ(ours(std::string(store::testing::kKeptMatchUnsettled), {}), want) << step;
        const auto wanting = ours(std::string(store::testing::kPlainLyricsWanted), {});
        ASSERT_FALSE(wanting.empty()) << step;
        EXPECT_EQ(ours(std::string(store::testing::kKeptLyricsWanted), {}), wanting)
            << step << ": the tracks wanting lyrics";
        const auto with_mbid = ours(std::string(store::testing::kPlainArtistsWithMbid), {});
        ASSERT_FALSE(with_mbid.empty()) << step;
        EXPECT_EQ(ours(std::string(store::testing::kKeptArtistsWithMbid), {}), with_mbid)
            << step << ": the artists with an id";
        // The artist information and covers finds and counts against the plain bodies around
        // their windows; the last cutoff, after every attempt, has candidates of both.
        for (const auto feature :
             {enrich::EnrichStoreFeature::ArtistInfo, enrich::EnrichStoreFeature::Covers}) {
            const std::string name(enrich::enrich_feature_name(feature));
            const std::string body(enrich::enrich_candidate_body(feature));
            const std::int64_t window_edge = kNow - enrich::enrich_window_ms(feature);
            for (const std::int64_t cutoff : {window_edge, window_edge + 1, kNow + 1}) {
                EXPECT_EQ(ours(enrich::count_enrich_left_sql(feature), {cutoff}),
                          ours("SELECT COUNT(*) FROM (SELECT " + body + ")", {cutoff}))
                    << step << ", " << name << " at cutoff " << cutoff;
                for (const std::int64_t limit : {1, 200})
                    EXPECT_EQ(ours(enrich::find_enrich_candidates_sql(feature), {cutoff, limit}),
                              ours("SELECT " + body + " ORDER BY 1 LIMIT ?2", {cutoff, limit}))
                        << step << ", " << name << " at cutoff " << cutoff << ", limit " << limit;
            }
            EXPECT_FALSE(ours("SELECT " + body, {kNow + 1}).empty()) << step << ", " << name;
        }
        const std::int64_t edge = kNow - matches::kMatchRetryWindowMs;
        for (const std::int64_t cutoff : {edge, edge - 1, edge + 1, kNow + kDayMs}) {
            const std::string what = step + ", cutoff " + std::to_string(cutoff);
            EXPECT_EQ(ours(matches::count_tracks_to_match_sql(), {cutoff}),
                      ours(plain_count(), {cutoff}))
                << what;
            for (const std::int64_t limit : {1, 25, 500})
                EXPECT_EQ(ours(matches::load_tracks_to_match_sql(), {cutoff, limit}),
                          ours(plain_load(), {cutoff, limit}))
                    << what << ", limit " << limit;
        }
    }

    void expect_same_answers(const std::string& step) {
        expect_list_kept(step);
        EXPECT_EQ(ours(std::string(store::testing::kKeptMatchUnsettled), {}),
                  plain(std::string(store::testing::kPlainMatchUnsettled), {}))
            << step;
        const std::int64_t edge = kNow - matches::kMatchRetryWindowMs;
        for (const std::int64_t cutoff :
             {edge, edge - 1, edge + 1, edge + kDayMs / 2, std::int64_t{0}, kNow + 1}) {
            const std::string what = step + ", cutoff " + std::to_string(cutoff);
            const std::vector<SqlBind> binds{cutoff};
            const auto count = plain(plain_count(), binds);
            EXPECT_EQ(ours(matches::count_tracks_to_match_sql(), binds), count) << what;
            for (const std::int64_t limit : {1, 2, 25, 500}) {
                const std::vector<SqlBind> load_binds{cutoff, limit};
                const auto want = plain(plain_load(), load_binds);
                EXPECT_EQ(ours(matches::load_tracks_to_match_sql(), load_binds), want)
                    << what << ", limit " << limit;
                EXPECT_FALSE(want.empty()) << what << ": the case has tracks to match";
            }
        }
        EXPECT_EQ(ours(matches::match_counts_sql(), {}), plain(std::string(kPlainCounts), {}))
            << step;
        // Every page of each list: the same tracks (the page gives them in no order) as the
        // plain grouping places on it, and the ranked rows' tracks in the order they first come
        // are the whole list in the plain order.
        for (const auto& [status, name] : {std::pair{MatchReviewStatus::Pending, "pending"},
                                           std::pair{MatchReviewStatus::Auto, "auto"},
                                           std::pair{MatchReviewStatus::Confirmed, "confirmed"}}) {
            const auto whole = plain(plain_page(name), {std::int64_t{-1}, std::int64_t{0}});
            const auto total = static_cast<std::int64_t>(whole.size());
            ASSERT_GT(total, 100) << step << ", " << name;
            Rows first_come;
            std::set<std::string> seen;
            for (auto& row : ours(matches::match_review_ranked_rows_sql(status), {})) {
                if (seen.insert(row[0].bytes).second)
                    first_come.push_back(std::move(row));
            }
            EXPECT_EQ(first_come, whole) << step << ", " << name;
            for (const std::int64_t limit : {1, 7, 100}) {
                for (std::int64_t offset = 0; offset <= total + limit; offset += limit * 13 + 1) {
                    const std::vector<SqlBind> page{limit, offset};
                    const std::string what = step + ", " + name + " page " +
                                             std::to_string(offset) + "+" + std::to_string(limit);
                    const auto want = plain(plain_page(name), page);
                    auto got = matches::match_review_tracks(*store_, status, offset, limit);
                    ASSERT_TRUE(got) << what;
                    std::vector<std::string> got_ids;
                    for (const auto& track : *got)
                        got_ids.push_back(std::to_string(track.id));
                    std::vector<std::string> want_ids;
                    for (const auto& row : want)
                        want_ids.push_back(row[0].bytes);
                    std::sort(got_ids.begin(), got_ids.end());
                    std::sort(want_ids.begin(), want_ids.end());
                    EXPECT_EQ(got_ids, want_ids) << what;
                    EXPECT_EQ(want.empty(), offset >= total) << what;
                    // The page's candidates (with an id listed twice and one of no track), in
                    // order within each track: the answer is grouped by track after the read.
                    std::string ids = "[";
                    for (const auto& row : want)
                        ids += row[0].bytes + ",";
                    if (!want.empty())
                        ids += want[0][0].bytes + ",";
                    ids += "999999]";
                    const std::vector<SqlBind> listed{ids};
                    const auto want_candidates = by_track(plain(plain_candidates(name), listed));
                    EXPECT_EQ(by_track(ours(matches::match_review_candidates_sql(status), listed)),
                              want_candidates)
                        << what;
                    EXPECT_EQ(want_candidates.empty(), want.empty()) << what;
                }
            }
        }
    }

    store::testing::TempFolder folder_{"zuno-match-equivalence"};
    std::optional<store::Store> store_;
    std::optional<sqlite::Connection> ours_;
    std::optional<sqlite::Connection> plain_;
};

TEST_F(MatchReadsEquivalence, CountsLoadsAndPagesAnswerAsThePlainStatements) {
    // Only the newest side has the match indexes, and ours read through them.
    const std::string index =
        "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_online_matches_status_track'";
    EXPECT_EQ(store::testing::one(*ours_, index), "1");
    EXPECT_EQ(store::testing::one(*plain_, index), "0");
    expect_same_answers("as written");

    // Deleted tracks take their rows along; titles come back or turn blank; a track turns
    // missing and a root comes back online; decisions move rows between statuses; tries go.
    each("DELETE FROM tracks WHERE id % 19 = 0");
    each_on_tracks("UPDATE tracks SET title = 'Back ' || id WHERE id % 37 = 0 AND id % 74 = 0");
    each_on_tracks("UPDATE tracks SET title = ' ' WHERE id % 61 = 0");
    each_on_tracks("UPDATE tracks SET missing_since = 9 WHERE id % 53 = 0");
    each_on_tracks("UPDATE tracks SET root_offline = 0 WHERE id % 62 = 0");
    each(
        "UPDATE online_matches SET status = 'confirmed' WHERE entity = 'track' AND local_id % 11"
        " = 0 AND status = 'pending'");
    each(
        "UPDATE online_matches SET status = 'rejected' WHERE entity = 'track' AND local_id % 13"
        " = 0 AND status = 'auto'");
    each("DELETE FROM online_match_tried WHERE track_id % 7 = 0");
    expect_same_answers("after edits");

    // Accepted rows that go or move to another track, tries that come, move across the edge or
    // go.
    each(
        "DELETE FROM online_matches WHERE entity = 'track' AND local_id % 5 = 0"
        " AND status IN ('auto', 'confirmed')");
    each(
        "UPDATE online_matches SET local_id = local_id + 1 WHERE entity = 'track'"
        " AND local_id % 8 = 2 AND status = 'confirmed' AND local_id + 1 IN (SELECT id FROM"
        " tracks)");
    each(
        "UPDATE online_matches SET entity = 'album' WHERE entity = 'track' AND local_id % 9 = 4"
        " AND status = 'auto'");
    each(
        "UPDATE online_matches SET status = 'auto' WHERE entity = 'track' AND local_id % 10 = 6"
        " AND status = 'pending'");
    each("INSERT INTO online_match_tried (track_id, tried_at, outcome) SELECT id, " +
         std::to_string(kNow) + " - (id % 60) * " + std::to_string(kDayMs / 2) +
         ", 'none' FROM tracks WHERE id % 4 = 1 ON CONFLICT (track_id) DO UPDATE SET"
         " tried_at = excluded.tried_at");
    each("DELETE FROM online_match_tried WHERE track_id % 11 = 3");
    expect_same_answers("after match rows move");
}

// A present track of the seeded library, picked by a spread of its id.
std::int64_t id_of(const Rows& rows, std::size_t i) {
    return std::stoll(rows.at(i)[0].bytes);
}

TEST_F(MatchReadsEquivalence, TheListsStayKeptThroughEveryWriterOfTheStore) {
    // Saves through the scan's road: new tracks (some with blank titles, some with timed
    // lyrics), then rescans giving one a blank title and another a name.
    std::vector<ScannedTrack> saved;
    for (int n = 0; n < 40; ++n) {
        ScannedTrack s;
        s.root_id = 1;
        s.rel_path = "new/" + std::to_string(n) + ".flac";
        s.track.path = "/music/" + s.rel_path;
        s.track.title = n % 7 == 0 ? "  " : "New " + std::to_string(n);
        s.track.artist = "Artist";
        s.track.album = "Album";
        s.track.duration_ms = 200'000;
        s.track.mtime_ms = 1;
        if (n % 5 == 1)
            s.track.lyrics = {{domain::LyricsSource::Sidecar, "[00:01.00]Line", 1}};
        saved.push_back(std::move(s));
    }
    ASSERT_TRUE(save_tracks(*store_, saved));
    expect_list_kept("after a save");
    saved[1].track.title = "";
    saved[7].track.title = "Named now";
    saved[6].track.lyrics.clear();  // its timed lyrics go: it wants lyrics again
    ASSERT_TRUE(save_tracks(*store_, saved));
    expect_list_kept("after a rescan");
    const auto new_id = [&](int n) {
        return std::stoll(
            ours("SELECT id FROM tracks WHERE path = '" + saved[n].track.path + "'", {})
                .at(0)[0]
                .bytes);
    };

    // A track goes missing, one by one; a rescan brings one back; another is moved back in by the
    // sync and a third by a relink.
    for (const int n : {2, 3, 4, 5})
        ASSERT_TRUE(soft_delete_track(*store_, new_id(n)));
    expect_list_kept("after tracks went missing");
    ASSERT_TRUE(save_tracks(*store_, std::vector<ScannedTrack>{saved[2]}));
    expect_list_kept("after a missing track is rescanned");
    ASSERT_EQ(
        relocate_track(*store_, new_id(3), TrackLocation{1, "moved/3.flac"}, "/music/moved/3.flac"),
        true);
    expect_list_kept("after the sync moved a track back");
    ASSERT_EQ(apply_relink(*store_, new_id(4),
                           RelinkTarget{1, "/music/moved/4.flac", "moved/4.flac"}, kNow),
              true);
    expect_list_kept("after a relink");

    // The root goes offline and comes back, through each of the root's writers.
    ASSERT_TRUE(set_root_offline(*store_, 1, true));
    EXPECT_EQ(ours("SELECT COUNT(*) FROM online_match_unsettled", {}).at(0)[0].bytes, "0");
    ASSERT_TRUE(set_root_offline(*store_, 1, false));
    expect_list_kept("after the root came back");
    ASSERT_TRUE(set_root_status_and_offline(*store_, 1, kRootStatusOffline, true));
    ASSERT_TRUE(set_root_status_and_offline(*store_, 1, kRootStatusOk, false));
    expect_list_kept("after the root's status moved twice");
    ASSERT_TRUE(switch_library_root(*store_, 1, false));
    ASSERT_TRUE(switch_library_root(*store_, 1, true));
    expect_list_kept("after the root was switched off and on");

    // Title edits: a blank-titled track named by the user, then its edit taken back.
    const std::int64_t blank = new_id(14);
    const std::array<std::pair<OverrideField, OverrideValue>, 1> named{
        {{OverrideField::Title, OverrideText{"Named by hand"}}}};
    ASSERT_EQ(set_metadata_edits(*store_, std::span(&blank, 1), named), 1u);
    expect_list_kept("after a title edit");
    ASSERT_EQ(clear_metadata_edits(*store_, std::span(&blank, 1), std::nullopt), 1u);
    expect_list_kept("after the edit was taken back");

    // Lyrics from the user and online, a refusal of online lyrics, lyrics lookups.
    const auto present = ours(
        "SELECT id, path FROM tracks WHERE missing_since IS NULL AND root_offline = 0"
        " AND title <> '' ORDER BY (id * 7919) % 1009, id LIMIT 12",
        {});
    ASSERT_EQ(present.size(), 12u);
    ASSERT_TRUE(upsert_lyrics(
        *store_, id_of(present, 0),
        LyricsRecord{domain::LyricsSource::User, StoredLyricsKind::Plain, "words", std::nullopt}));
    ASSERT_TRUE(upsert_lyrics(*store_, id_of(present, 1),
                              LyricsRecord{domain::LyricsSource::Online, StoredLyricsKind::Synced,
                                           "[00:01.00]x", std::nullopt}));
    ASSERT_TRUE(set_lyrics_online_skip(*store_, id_of(present, 2), true));
    ASSERT_TRUE(enrich::record_enrich_attempt(*store_, enrich::EnrichStoreFeature::Lyrics,
                                              id_of(present, 3), kNow));
    expect_list_kept("after lyrics, a refusal and a lookup");
    ASSERT_EQ(delete_lyrics_source(*store_, id_of(present, 0), domain::LyricsSource::User), true);
    ASSERT_TRUE(set_lyrics_online_skip(*store_, id_of(present, 2), false));
    expect_list_kept("after the lyrics and the refusal went");

    // Lookups recorded, accepted and refused through the store's own writes.
    std::vector<matches::NewMatchCandidate> candidates;
    for (int k = 0; k < 3; ++k) {
        matches::NewMatchCandidate candidate;
        candidate.mbid = "00000000-0000-4000-8000-00000000000" + std::to_string(k);
        candidate.confidence = 0.95 - k * 0.1;
        candidate.title = "T";
        candidate.artist = "A";
        if (k < 2)
            candidate.artist_mbid = "artist-mbid-" + std::to_string(k);
        candidates.push_back(std::move(candidate));
    }
    for (std::size_t i = 0; i < present.size(); ++i) {
        const std::optional<std::size_t> automatic =
            i % 3 == 0 ? std::optional<std::size_t>{0} : std::nullopt;
        ASSERT_TRUE(matches::record_match_result(*store_, id_of(present, i), present[i][1].bytes,
                                                 candidates, automatic,
                                                 kNow - static_cast<std::int64_t>(i)));
    }
    expect_list_kept("after recorded lookups");
    ASSERT_TRUE(matches::reject_match(*store_, id_of(present, 0), candidates[0].mbid));
    ASSERT_TRUE(matches::accept_match(*store_, id_of(present, 1), candidates[1].mbid));
    expect_list_kept("after a reject and an accept");
    ASSERT_TRUE(matches::reject_match(*store_, id_of(present, 1), candidates[1].mbid));
    expect_list_kept("after the accepted row is refused");

    // A saved track accepted with an artist id, then rescanned under another main artist and
    // given yet another by an edit, which is then taken back: the credits move through the save's
    // and the edits' own writes.
    const std::int64_t credited = new_id(10);
    ASSERT_TRUE(matches::record_match_result(*store_, credited, saved[10].track.path, candidates,
                                             std::optional<std::size_t>{0}, kNow));
    expect_list_kept("after a saved track was matched");
    saved[10].track.artist = "Someone Else";
    ASSERT_TRUE(save_tracks(*store_, std::vector<ScannedTrack>{saved[10]}));
    expect_list_kept("after a rescan moved the main artist");
    const std::array<std::pair<OverrideField, OverrideValue>, 1> credited_to{
        {{OverrideField::Artists, OverrideList{{"Edited Artist", "Second"}}}}};
    ASSERT_EQ(set_metadata_edits(*store_, std::span(&credited, 1), credited_to), 1u);
    expect_list_kept("after an artist edit");
    ASSERT_EQ(clear_metadata_edits(*store_, std::span(&credited, 1), std::nullopt), 1u);
    expect_list_kept("after the artist edit was taken back");
    const auto listed = ours(std::string(store::testing::kKeptArtistsWithMbid), {});
    ASSERT_FALSE(listed.empty());
    ASSERT_TRUE(enrich::record_enrich_attempt(*store_, enrich::EnrichStoreFeature::ArtistInfo,
                                              id_of(listed, 0), kNow));
    expect_list_kept("after an artist lookup");

    // Covers: a saved album with a release id of its own wants one until a rescan gives a track a
    // cover; an album is looked up, given a chosen cover and has the choice taken back, so that it
    // shows no cover again.
    std::vector<ScannedTrack> covered;
    for (int n = 0; n < 3; ++n) {
        ScannedTrack s;
        s.root_id = 1;
        s.rel_path = "covered/" + std::to_string(n) + ".flac";
        s.track.path = "/music/" + s.rel_path;
        s.track.title = "Covered " + std::to_string(n);
        s.track.artist = "Artist";
        s.track.album = "Covered";
        s.track.duration_ms = 200'000;
        s.track.mtime_ms = 1;
        s.track.extras->mb_release_id = n == 0 ? "release-own" : "";
        covered.push_back(std::move(s));
    }
    ASSERT_TRUE(save_tracks(*store_, covered));
    const auto covered_album =
        ours("SELECT album_id FROM tracks WHERE path = '" + covered[0].track.path + "'", {})
            .at(0)[0]
            .bytes;
    const std::string covers_body(
        enrich::enrich_candidate_body(enrich::EnrichStoreFeature::Covers));
    const auto wants_cover = [&](const std::string& album) {
        return !ours("SELECT * FROM (SELECT " + covers_body + ") WHERE id = " + album, {kNow})
                    .empty();
    };
    EXPECT_TRUE(wants_cover(covered_album));
    expect_list_kept("after a save of an album with a release id");
    covered[1].track.cover_hash = std::string(64, 'c');
    covered[1].track.extras->cover =
        domain::CoverInfo{std::string(64, 'c'), domain::CoverSource::Embedded, 600, 600, {}, {}};
    ASSERT_TRUE(save_tracks(*store_, covered));
    EXPECT_FALSE(wants_cover(covered_album));
    expect_list_kept("after a rescan gave the album a cover");
    // Albums none of whose tracks has a cover, so that taking a choice back leaves them none.
    const auto wanting_covers = ours("SELECT w.id FROM (SELECT " + covers_body +
                                         ") w WHERE NOT EXISTS (SELECT 1 FROM tracks t WHERE"
                                         " t.album_id = w.id AND t.cover_hash IS NOT NULL)"
                                         " ORDER BY 1 LIMIT 2",
                                     {kNow});
    ASSERT_EQ(wanting_covers.size(), 2u);
    ASSERT_TRUE(enrich::record_enrich_attempt(*store_, enrich::EnrichStoreFeature::Covers,
                                              id_of(wanting_covers, 0), kNow));
    expect_list_kept("after a cover lookup");
    const std::int64_t chosen = id_of(wanting_covers, 1);
    ASSERT_TRUE(set_album_cover(
        *store_, chosen,
        domain::CoverInfo{std::string(64, 'd'), domain::CoverSource::Online, 500, 500, {}, {}},
        domain::CoverSource::Online));
    EXPECT_FALSE(wants_cover(std::to_string(chosen)));
    expect_list_kept("after a cover was chosen");
    ASSERT_TRUE(revert_album_cover(*store_, chosen));
    EXPECT_TRUE(wants_cover(std::to_string(chosen)));
    expect_list_kept("after the chosen cover was taken back");

    // The root removed: every track of it is offline, and neither list holds one.
    ASSERT_EQ(remove_library_root(*store_, 1), true);
    EXPECT_EQ(ours(std::string(store::testing::kKeptMatchUnsettled), {}),
              ours(std::string(store::testing::kPlainMatchUnsettled), {}));
    EXPECT_EQ(ours(std::string(store::testing::kKeptLyricsWanted), {}),
              ours(std::string(store::testing::kPlainLyricsWanted), {}));
    EXPECT_EQ(ours(std::string(store::testing::kKeptArtistsWithMbid), {}),
              ours(std::string(store::testing::kPlainArtistsWithMbid), {}));
}

TEST_F(MatchReadsEquivalence, TheMigrationFillsTheListsFromExistingRows) {
    // A library with match rows, tries and lyrics written before the lists existed, then
    // migrated.
    const auto path = folder_.path() / "before.db";
    ASSERT_NO_THROW(std::filesystem::copy_file(
        zuno::testing::track_library_path(kSchemaBeforeUnsettledList, small_shape()), path));
    auto db = store::testing::connect(path);
    add_match_rows(db);
    // Lyrics of every kind, refusals of online lyrics and lyrics attempts on both sides of the
    // window, for the list of tracks wanting lyrics.
    store::testing::exec(db,
                         "INSERT OR IGNORE INTO lyrics (track_id, source, kind, content) SELECT id,"
                         " CASE id % 4 WHEN 0 THEN 'user' WHEN 1 THEN 'sidecar' WHEN 2 THEN"
                         " 'embedded' ELSE 'online' END, CASE id % 5 WHEN 0 THEN 'synced' ELSE"
                         " 'plain' END, 'la' FROM tracks WHERE id % 3 = 0");
    store::testing::exec(db,
                         "INSERT INTO lyrics_online_skip (track_id, set_at) SELECT id, 1 FROM"
                         " tracks WHERE id % 17 = 0");
    store::testing::exec(db,
                         "INSERT INTO enrich_tried (feature, subject_id, tried_at) SELECT"
                         " 'lyrics', id, " +
                             std::to_string(kNow) + " - (id % 30) * " + std::to_string(kDayMs) +
                             " FROM tracks WHERE id % 2 = 0");
    // Artists with an id of their own (set or empty) and artist lookups, for the list of artists
    // with an id.
    store::testing::exec(db,
                         "UPDATE artists SET mb_artist_id = CASE id % 2 WHEN 0 THEN 'own-' || id"
                         " ELSE '' END WHERE id % 11 IN (0, 1)");
    store::testing::exec(db,
                         "INSERT INTO enrich_tried (feature, subject_id, tried_at) SELECT"
                         " 'artist_info', id, " +
                             std::to_string(kNow) + " - (id % 40) * " + std::to_string(kDayMs) +
                             " FROM artists WHERE id % 3 = 0");
    const auto ran = migrations::run_migrations(db, migrations::all_migrations());
    ASSERT_TRUE(ran) << ran.error().text();
    ASSERT_EQ(store::testing::one(db, "SELECT MAX(version) FROM _schema_migrations"),
              std::to_string(migrations::newest_version()));
    const auto want =
        store::testing::typed_rows(db, std::string(store::testing::kPlainMatchUnsettled), {});
    ASSERT_GT(want.size(), 100u);
    EXPECT_EQ(store::testing::typed_rows(db, std::string(store::testing::kKeptMatchUnsettled), {}),
              want);
    EXPECT_EQ(store::testing::typed_rows(db, std::string(store::testing::kKeptMatchUnsettled), {}),
              ours(std::string(store::testing::kKeptMatchUnsettled), {}))
        << "the same rows written before or after the list came";
    const auto wanting =
        store::testing::typed_rows(db, std::string(store::testing::kPlainLyricsWanted), {});
    ASSERT_GT(wanting.size(), 100u);
    EXPECT_EQ(store::testing::typed_rows(db, std::string(store::testing::kKeptLyricsWanted), {}),
              wanting);
    const auto with_mbid =
        store::testing::typed_rows(db, std::string(store::testing::kPlainArtistsWithMbid), {});
    ASSERT_GT(with_mbid.size(), 20u);
    EXPECT_EQ(store::testing::typed_rows(db, std::string(store::testing::kKeptArtistsWithMbid), {}),
              with_mbid);
}

TEST_F(MatchReadsEquivalence, TheReadsWalkTheirIndexesWithoutSortingEveryRow) {
    // Without statistics (the program never gathers them) the plans keep to the indexes: no
    // track is probed one by one, and no status is grouped through a temporary tree.
    const auto plan = [&](const std::string& sql) {
        std::string text;
        for (const auto& row : store::testing::rows(*ours_, "EXPLAIN QUERY PLAN " + sql))
            text += row + "\n";
        return text;
    };
    // The count reads the kept list and the range of its recent lookups, never the tracks.
    const std::string count = plan(matches::count_tracks_to_match_sql());
    EXPECT_NE(count.find("idx_online_match_unsettled_tried (tried_at>?)"), std::string::npos)
        << count;
    EXPECT_EQ(count.find("TEMP B-TREE"), std::string::npos) << count;
    EXPECT_EQ(count.find("tracks"), std::string::npos) << count;
    const std::string counts = plan(matches::match_counts_sql());
    EXPECT_EQ(counts.find("TEMP B-TREE"), std::string::npos) << counts;
    // A plan row "SCAN t" alone, without an index, is a walk of the whole tracks table; the load
    // walks the kept list in track order instead.
    const std::string load = plan(matches::load_tracks_to_match_sql());
    EXPECT_EQ(load.find("|SCAN t\n"), std::string::npos) << load;
    EXPECT_NE(load.find("|SCAN u\n"), std::string::npos) << load;
    // A page's candidates are found track by track, never by walking the whole status.
    const std::string candidates =
        plan(matches::match_review_candidates_sql(MatchReviewStatus::Pending));
    EXPECT_NE(candidates.find("local_id=?"), std::string::npos) << candidates;
    // A page walks its status in the list's order and stops when it is full.
    const std::string ranked =
        plan(matches::match_review_ranked_rows_sql(MatchReviewStatus::Pending));
    EXPECT_EQ(ranked.find("TEMP B-TREE"), std::string::npos) << ranked;
}

}  // namespace
}  // namespace zuno::store::match_equivalence
