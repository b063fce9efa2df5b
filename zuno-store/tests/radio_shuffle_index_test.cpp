// The radio's pick and smart shuffle's order from the catalogue index against the statements.
// Two stores are open on one file: `ours` with its index started, `reference` whose index never
// starts (its functions run the store's statements); the plain statements, on a connection of
// their own, give the third answer. With the same seeded generator every answer must be the same
// list, in order, on a generated library and after each step of a scripted run of writes: at
// once (the index is then behind and the statements answer) and again once it has caught up.
#include <gtest/gtest.h>

#include <random>

#include "catalog_index_answers.hpp"
#include "index/current_snapshot.hpp"
#include "scripted_library.hpp"
#include "store_test_support.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/forget_missing.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/metadata_edits.hpp"
#include "zuno/store/radio.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/testing/literal_track_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store::radio_draws {
namespace {

using domain::ShuffleMode;

constexpr CatalogIndexTiming kQuickIndex{std::chrono::milliseconds(2), std::chrono::milliseconds(5),
                                         std::chrono::milliseconds(200),
                                         std::chrono::milliseconds(50)};
// In milliseconds: the tests add and subtract days of 86'400'000. Being fixed, it keeps the age of
// every play the same from run to run.
constexpr std::int64_t kNow = 1'765'800'000'000;

// Throws because a function that returns a value cannot use gtest's ASSERT macros; gtest reports
// the exception as a failure of the running test.
Store open_at(const std::filesystem::path& path) {
    auto opened = open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    return opened->store;
}

// Ends the test by an exception that names the source, so a failed read is not mistaken for a list
// that differs.
template <class T>
T must_answer(std::expected<T, domain::AppError> value, const std::string& what) {
    if (!value)
        throw std::runtime_error(what + ": " + value.error().message());
    return std::move(*value);
}

RadioRequest radio_request(std::vector<std::int64_t> seeds, std::vector<std::int64_t> excluded,
                           std::size_t count, bool seed_recent) {
    RadioRequest request;
    request.seed_ids = std::move(seeds);
    request.exclude_ids = std::move(excluded);
    request.count = count;
    request.seed_recent = seed_recent;
    return request;
}

// Seeds of every kind: present, gone, offline, without an album or a year, unknown; one seed or
// several, the recent plays as seeds, picks long enough to reach the second and third passes.
std::vector<RadioRequest> radio_requests(std::int64_t tracks) {
    std::vector<RadioRequest> requests;
    // The ids are meant for a library numbered from 1 to `tracks`. With `tracks` at 0 they become
    // 1, 2, 0 and 0, which are unknown seeds, and the requests still have to be answered.
    for (const std::int64_t seed : {std::int64_t{1}, std::int64_t{2}, tracks / 2, tracks})
        requests.push_back(radio_request({seed}, {seed}, 20, false));
    // In the generated library these four are gone (23), offline (31), without an album (37) and
    // without a year (11); 23 is excluded as well. In the scripted library they are ordinary
    // tracks at first.
    requests.push_back(radio_request({23, 31, 37, 11}, {23}, 20, false));
    requests.push_back(radio_request({5, tracks - 3}, {}, 20, true));
    // Without seed ids the recent plays are all there is to start from.
    requests.push_back(radio_request({}, {}, 20, true));
    // An id beyond the highest one, with no recent plays to fall back on.
    requests.push_back(radio_request({tracks + 1000}, {}, 20, false));
    requests.push_back(radio_request({3}, {3, 4, 5, 6, 7, 8, 9, 10}, 700, false));
    // A count of 0 with good seeds: the three answers must agree on this edge too.
    requests.push_back(radio_request({3, 8}, {}, 0, true));
    return requests;
}

// Every draw on both stores and by the plain statements. With `caught_up` the index must be
// current before and after every answer of `ours`, so that it is the index that answered.
void expect_same_draws(const Store& ours, const Store& reference, sqlite::Connection& plain,
                       std::int64_t tracks, bool caught_up, const std::string& step) {
    SCOPED_TRACE(step);
    // Remembers the very snapshot that was current before the first draw, for the comparison at
    // the end. While the index may be behind, nothing is claimed about which side answers; the
    // lists must match in either case.
    const auto snapshot = caught_up ? index::current_snapshot(ours) : nullptr;
    if (caught_up) {
        ASSERT_NE(snapshot, nullptr) << "the index is current once it has caught up";
    }
    // Relies on the modes being numbered from 0 without gaps and on DustOff being the last. A mode
    // added after it is not drawn until this bound is moved.
    for (int mode = 0; mode <= static_cast<int>(ShuffleMode::DustOff); ++mode)
        for (const std::uint64_t seed : {1u, 7u})
            for (const std::int64_t now : {kNow, kNow + std::int64_t{400} * 86'400'000}) {
                // The second instant lies 400 days later, so the same plays are weighed once at
                // their own age and once as much older ones.
                const auto shuffle = static_cast<ShuffleMode>(mode);
                SCOPED_TRACE("mode " + std::to_string(mode) + " seed " + std::to_string(seed) +
                             " now " + std::to_string(now));
                // One generator for each answer, all from the same seed. A draw moves its
                // generator on, so a shared one would give the second answer other numbers and the
                // lists would differ for no fault of the queries.
                auto r1 = RandomSource::from_seed(seed);
                auto r2 = RandomSource::from_seed(seed);
                auto r3 = RandomSource::from_seed(seed);
                auto r4 = RandomSource::from_seed(seed);
                const auto ids = must_answer(smart_shuffle_ids(ours, shuffle, now, r1), "ours");
                EXPECT_EQ(ids, must_answer(smart_shuffle_ids(reference, shuffle, now, r2),
                                           "statement ids"));
                // The statement that returns whole tracks is reduced to ids, so its order can be
                // compared with the list of ids.
                std::vector<std::int64_t> from_tracks;
                for (const auto& track :
                     must_answer(smart_shuffle_tracks(reference, shuffle, now, r3), "tracks"))
                    from_tracks.push_back(track.id);
                EXPECT_EQ(ids, from_tracks);
                // The reference store runs the statements of the code under test; this one is
                // written out separately, so an error shared by both stores still shows.
                auto literal = literal::shuffle_rows(plain, "t.id AS id", shuffle, now, r4,
                                                     sqlite::column<std::int64_t>(0));
                ASSERT_TRUE(literal) << literal.error().text();
                EXPECT_EQ(ids, *literal);
            }
    for (const auto& request : radio_requests(tracks))
        for (const std::uint64_t seed : {3u, 11u}) {
            // Names the request in a failure, as the loops run through ten requests with two
            // generators each.
            SCOPED_TRACE("radio seeds " + ::testing::PrintToString(request.seed_ids) + " count " +
                         std::to_string(request.count) + " generator " + std::to_string(seed));
            auto r1 = RandomSource::from_seed(seed);
            auto r2 = RandomSource::from_seed(seed);
            auto r3 = RandomSource::from_seed(seed);
            const auto picked = must_answer(choose_radio_tracks(ours, request, r1), "ours");
            EXPECT_EQ(picked,
                      must_answer(choose_radio_tracks(reference, request, r2), "statements"));
            auto literal = literal::radio_pick(plain, request, r3);
            ASSERT_TRUE(literal) << literal.error().text();
            EXPECT_EQ(picked, *literal);
        }
    if (caught_up) {
        // Finding the same snapshot again shows that no write or rebuild came between the draws,
        // so the answers above all belong to one state.
        EXPECT_EQ(index::current_snapshot(ours), snapshot) << "the index stayed current";
    }
}

TEST(RadioShuffleIndex, DrawsAsTheStatementsOnAGeneratedLibrary) {
    testing::TempFolder folder{"zuno-radio-shuffle-index"};
    const auto path = folder / "library.db";
    // The changes below go to a copy, so the built library keeps its content.
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
        path);
    auto plain = testing::connect(path);
    // Tracks gone or offline, without an album, a year (or one of 0 or 7), a main artist or a
    // genre; counted plays turned into uncounted ones and back.
    testing::exec(plain, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    testing::exec(plain, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
    testing::exec(plain, "UPDATE tracks SET album_id = NULL WHERE id % 37 = 0");
    // The three year updates overlap and the last one wins: id 209 (11 × 19) is set to NULL and
    // ends as 0, id 779 (19 × 41) is set to 0 and ends as 7.
    testing::exec(plain, "UPDATE tracks SET year = NULL WHERE id % 11 = 0");
    testing::exec(plain, "UPDATE tracks SET year = 0 WHERE id % 19 = 0");
    testing::exec(plain, "UPDATE tracks SET year = 7 WHERE id % 41 = 0");
    testing::exec(plain, "DELETE FROM track_artists WHERE track_id % 43 = 0");
    testing::exec(plain, "DELETE FROM track_genres WHERE track_id % 47 = 0");
    // Turns 0 into 1 and 1 into 0 for every ninth play.
    testing::exec(plain, "UPDATE play_events SET counted = 1 - counted WHERE id % 9 = 0");
    // The highest id, not the number of tracks; the requests use it as the upper end of the ids.
    const std::int64_t tracks = std::stoll(testing::one(plain, "SELECT MAX(id) FROM tracks"));
    const Store ours = open_at(path);
    const Store reference = open_at(path);
    // Only this store's index is started, and that is what sets the two stores apart.
    start_catalog_index(ours, kQuickIndex);
    // Needed before the comparison, which fails at once if it is told the index is current and
    // finds no snapshot.
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    expect_same_draws(ours, reference, plain, tracks, true, "generated library");
    // The pools are closed while the folder still exists, as it is declared first and removed
    // last.
    close_store_pools(ours);
    close_store_pools(reference);
}

TEST(RadioShuffleIndex, AnEmptyLibraryDrawsNothing) {
    testing::TempFolder folder{"zuno-radio-shuffle-empty"};
    const Store ours = open_at(folder / "library.db");
    const Store reference = open_at(folder / "library.db");
    start_catalog_index(ours, kQuickIndex);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(10)));
    // Connects after the stores, since opening them is what creates the database.
    auto plain = testing::connect(folder / "library.db");
    expect_same_draws(ours, reference, plain, 0, true, "empty library");
    // The comparison shows only that the answers agree; this check settles that the agreed list is
    // empty.
    auto random = RandomSource::from_seed(1);
    EXPECT_TRUE(
        must_answer(smart_shuffle_ids(ours, ShuffleMode::Standard, kNow, random), "ids").empty());
    close_store_pools(ours);
    close_store_pools(reference);
}

// A small library made by saving scanned tracks (few artists, two genres, equal weights
// everywhere), then changed step by step, in an order drawn from a fixed seed.
class RadioShuffleSteps : public testing::ScriptedLibrary {
  protected:
    // Derives every field from `n` and the root, so the same call always describes the same file.
    // With n = 36 and root 1 the path is /m/album4/36.flac, by Artist 1 on Album 4, genre Jazz,
    // lasting 120,000 + 10 × 1,000 = 130,000 ms. The suffix reaches the title alone.
    ScannedTrack scanned(int n, int root, const std::string& suffix) const override {
        ScannedTrack s;
        s.root_id = root;
        s.rel_path = "album" + std::to_string(n / 8) + "/" + std::to_string(n) + ".flac";
        s.track.path = (root == 1 ? "/m/" : "/n/") + s.rel_path;
        s.track.title = "Song " + std::to_string(n) + suffix;
        s.track.artist = "Artist " + std::to_string(n / 20);
        s.track.album = "Album " + std::to_string(n / 8);
        // Each ninth track has the year 0; the others spread over 1990 to 2014, as n = 10 gives
        // 2000.
        s.track.year = n % 9 == 0 ? 0 : 1990 + n % 25;
        s.track.genre = n % 4 == 0 ? "Jazz" : "Rock";
        s.track.duration_ms = 120'000 + 1'000 * (n % 13);
        s.track.size = 1'000'000 + n;
        s.track.mtime_ms = 1'700'000'000'000 + n;
        // Neither the key nor the size and time depend on the suffix, so a rescan with new titles
        // still presents the same files.
        s.track.file_key = "key-" + std::to_string(n) + "-" + std::to_string(root);
        return s;
    }

    // Adds one play per id, all at the same instant. Selecting from `tracks` means that an id no
    // longer there adds no row.
    void play(const std::vector<std::int64_t>& ids, std::int64_t at, int counted) {
        for (const auto id : ids)
            write("INSERT INTO play_events (track_id, started_at, counted) SELECT id, " +
                  std::to_string(at) + ", " + std::to_string(counted) +
                  " FROM tracks WHERE id = " + std::to_string(id));
    }
};

TEST_F(RadioShuffleSteps, EveryStepOfAScriptedRunDrawsAsTheStatements) {
    // The root has to exist before tracks are saved under it; save_range comes next.
    testing::exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
    save_range(0, 120);
    const Store reference = open_at(folder_ / "library.db");
    start_catalog_index(store_, kQuickIndex);
    ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10)));

    // A fixed seed makes each run take the same path. The standard fixes this engine's numbers, so
    // a failing step can be run again.
    std::mt19937_64 random(20261219);
    int next_track = 120;
    const auto check = [&](const std::string& step) {
        // Read anew for every check because scans raise the highest id and deletions can lower it.
        // COALESCE keeps the text a number when no track is left, as std::stoll throws on anything
        // else.
        const std::int64_t tracks =
            std::stoll(testing::one(db(), "SELECT COALESCE(MAX(id), 0) FROM tracks"));
        // Draws right after the write, with `false` because the index may or may not have followed
        // yet.
        expect_same_draws(store_, reference, db(), tracks, false, step + ", at once");
        // A failure here leaves the lambda and not the test, so the remaining steps still run.
        ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10))) << step;
        expect_same_draws(store_, reference, db(), tracks, true, step + ", caught up");
    };
    check("saved");
    for (int step = 0; step < 12; ++step) {
        // Gives 0 to 6; the values 0 to 5 have their own case, and 6 goes to the default.
        switch (random() % 7) {
            case 0:
                save_range(next_track, next_track + 20);
                // Moves the range on, so each scan brings numbers not used before: 120 to 139,
                // then 140 to 159.
                next_track += 20;
                check("a scan of new files");
                break;
            case 1:
                // The plays lie 0 to 399 days back from kNow, and steps divisible by 3 add
                // uncounted ones.
                play(some_ids("tracks", random, 12),
                     kNow - static_cast<std::int64_t>(random() % 400) * 86'400'000,
                     step % 3 == 0 ? 0 : 1);
                check("plays");
                break;
            case 2: {
                const auto ids = some_ids("tracks", random, 6);
                // The names repeat on purpose of the modulo: step 7 gives the year 1977, artist
                // "Edited 1" and album "Edited 1", and step 1 gives the same two names, so tracks
                // edited in different steps can share them.
                const std::vector<std::pair<OverrideField, OverrideValue>> edits = {
                    {OverrideField::Year, OverrideNumber{1970 + step}},
                    {OverrideField::Artists, OverrideList{{"Edited " + std::to_string(step % 2)}}},
                    {OverrideField::Genres, OverrideList{{"Folk"}}},
                    {OverrideField::Album, OverrideText{"Edited " + std::to_string(step % 3)}}};
                ASSERT_TRUE(set_metadata_edits(store_, ids, edits));
                check("edited artists, genres, years and albums");
                break;
            }
            case 3: {
                // The comparison is handed over as a callback and runs from inside the helper, so
                // none follows here.
                lose_then_forget(some_ids("tracks", random, 5), check);
                break;
            }
            case 4:
                for (const auto id : some_ids("tracks", random, 4))
                    write("DELETE FROM tracks WHERE id = " + std::to_string(id));
                check("deleted songs");
                break;
            case 5:
                // Saves the first 30 numbers again with longer titles; `next_track` stays as it is
                // because no new number is used.
                save_range(0, 30, " (Live)");
                check("a rescan with changed titles");
                break;
            default:
                // Even steps take root 2 offline, odd ones bring it back. Two such steps of the
                // same parity set the state it already has.
                ASSERT_TRUE(set_root_offline(store_, 2, step % 2 == 0));
                check("a root going offline or online");
                break;
        }
    }
    // This store was opened by the test, so the test closes it; `store_` comes from the fixture.
    close_store_pools(reference);
}

}  // namespace
}  // namespace zuno::store::radio_draws
