// The track list's windows, totals and ids from the catalogue index against the statements. Two
// stores are open on one file: `ours` with its index started, `reference` whose index never
// starts (its functions run the store's statements); the plain statement of the ids, run on a
// connection of its own, is the third answer. Every window the index holds must equal both, row
// for row and in order, in every sort and direction at the start, in the middle, at the end and
// past it, on a generated library and after each step of a scripted run of writes: at once (the
// index is then behind and the statements answer) and again once it has caught up.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "catalog_index_answers.hpp"
#include "index/current_snapshot.hpp"
#include "index/track_windows.hpp"
#include "scripted_library.hpp"
#include "store_test_support.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/favorites.hpp"
#include "zuno/store/forget_missing.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/metadata_edits.hpp"
#include "zuno/store/ratings.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/literal_track_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

using domain::MissingFilterDto;
using domain::SortDirDto;
using domain::TrackPageArgs;
using domain::TrackSortDto;
using testing::must;

constexpr CatalogIndexTiming kQuickIndex{std::chrono::milliseconds(2), std::chrono::milliseconds(5),
                                         std::chrono::milliseconds(200),
                                         std::chrono::milliseconds(50)};

Store open_at(const std::filesystem::path& path) {
    auto opened = open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    return opened->store;
}

TrackPageArgs window(TrackSortDto sort, SortDirDto dir, std::int64_t offset, std::int64_t limit) {
    TrackPageArgs args;
    args.sort = sort;
    args.dir = dir;
    args.offset = offset;
    args.limit = limit;
    return args;
}

std::int64_t present_tracks(sqlite::Connection& db) {
    return std::stoll(testing::one(
        db, "SELECT COUNT(*) FROM tracks WHERE missing_since IS NULL AND root_offline = 0"));
}

// Every window of every sort and direction at `offsets`, as ids (three answers) and as pages
// with their totals (two answers). With `caught_up` the index must be current and hold each of
// them; without, it may be behind (a step that changed nothing commits nothing).
void expect_same_track_lists(const Store& ours, const Store& reference, sqlite::Connection& plain,
                             const std::vector<std::int64_t>& offsets, bool caught_up,
                             const std::string& step) {
    SCOPED_TRACE(step);
    const auto snapshot = caught_up ? index::current_snapshot(ours) : nullptr;
    if (caught_up) {
        ASSERT_NE(snapshot, nullptr) << "the index is current once it has caught up";
    }
    for (int sort = 0; sort <= static_cast<int>(TrackSortDto::Relevance); ++sort)
        for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc})
            for (const std::int64_t offset : offsets) {
                SCOPED_TRACE("sort " + std::to_string(sort) +
                             (dir == SortDirDto::Asc ? " asc" : " desc") + " offset " +
                             std::to_string(offset));
                for (const std::int64_t limit : {1, 500, 10'000}) {
                    const auto args = window(static_cast<TrackSortDto>(sort), dir, offset, limit);
                    if (snapshot) {
                        EXPECT_NE(index::held_track_order(*snapshot, args), nullptr);
                    }
                    const auto ids = must(query_track_ids(ours, args), "ids");
                    EXPECT_EQ(ids, must(query_track_ids(*reference.reader, args), "statement ids"))
                        << "limit " << limit;
                    auto literal = store::literal::track_ids(plain, args);
                    ASSERT_TRUE(literal) << literal.error().text();
                    EXPECT_EQ(ids, *literal) << "limit " << limit;
                }
                for (const std::int64_t limit : {1, 37, 500}) {
                    const auto args = window(static_cast<TrackSortDto>(sort), dir, offset, limit);
                    const auto page = must(query_track_page(ours, args), "page");
                    const auto expected =
                        must(query_track_page(*reference.reader, args), "statement page");
                    EXPECT_EQ(page.rows, expected.rows) << "limit " << limit;
                    EXPECT_EQ(page.total, expected.total) << "limit " << limit;
                }
            }
}

// The present tracks of a root, or of a folder of it, in every sort and direction, as ids (three
// answers) and pages with their totals (two answers); once caught up the index must hold each
// list (every folder path here is well-formed).
void expect_same_folder_lists(const Store& ours, const Store& reference, sqlite::Connection& plain,
                              const std::vector<std::int64_t>& roots,
                              const std::vector<std::optional<std::string>>& folders,
                              bool caught_up, const std::string& step) {
    SCOPED_TRACE(step);
    const auto snapshot = caught_up ? index::current_snapshot(ours) : nullptr;
    if (caught_up) {
        ASSERT_NE(snapshot, nullptr) << "the index is current once it has caught up";
    }
    for (const auto root : roots)
        for (const auto& folder : folders)
            for (const bool recursive : {false, true}) {
                if (!folder && recursive)
                    continue;  // no folder is the whole root, whatever the flag
                SCOPED_TRACE("root " + std::to_string(root) + " folder " +
                             folder.value_or("(none)") + (recursive ? " and below" : ""));
                auto args = window(TrackSortDto::Artist, SortDirDto::Asc, 0, 10'000);
                args.filter.root_id = root;
                if (folder)
                    args.filter.folder = domain::FolderScopeDto{*folder, recursive};
                if (snapshot) {
                    EXPECT_TRUE(index::held_folder_track_order(*snapshot, args).has_value());
                }
                const auto n = static_cast<std::int64_t>(
                    must(query_track_ids(*reference.reader, args), "statement ids").size());
                for (int sort = 0; sort <= static_cast<int>(TrackSortDto::Relevance); ++sort)
                    for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc})
                        for (const std::int64_t offset : {std::int64_t{0}, n - 2}) {
                            SCOPED_TRACE("sort " + std::to_string(sort) +
                                         (dir == SortDirDto::Asc ? " asc" : " desc") + " offset " +
                                         std::to_string(offset));
                            args.sort = static_cast<TrackSortDto>(sort);
                            args.dir = dir;
                            args.offset = offset;
                            for (const std::int64_t limit : {37, 10'000}) {
                                args.limit = limit;
                                const auto ids = must(query_track_ids(ours, args), "ids");
                                EXPECT_EQ(ids, must(query_track_ids(*reference.reader, args),
                                                    "statement ids"));
                                auto literal = store::literal::track_ids(plain, args);
                                ASSERT_TRUE(literal) << literal.error().text();
                                EXPECT_EQ(ids, *literal);
                            }
                            args.limit = 37;
                            const auto page = must(query_track_page(ours, args), "page");
                            const auto expected =
                                must(query_track_page(*reference.reader, args), "statement page");
                            EXPECT_EQ(page.rows, expected.rows);
                            EXPECT_EQ(page.total, expected.total);
                        }
            }
}

// The generated library with what its generator leaves out: tracks gone or offline, tracks
// without an album, a year, a disc or a track number, titles and artists equal but for case or
// beyond ASCII, and ratings of every value, 0 included.
void vary_tracks(sqlite::Connection& db) {
    testing::exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    testing::exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
    testing::exec(db, "UPDATE tracks SET album_id = NULL WHERE id % 37 = 0");
    testing::exec(db, "UPDATE tracks SET year = NULL WHERE id % 11 = 0");
    testing::exec(db, "UPDATE tracks SET disc_no = NULL, track_no = NULL WHERE id % 13 = 0");
    testing::exec(db, "UPDATE tracks SET disc_no = 2 WHERE id % 17 = 0");
    testing::exec(db, "UPDATE tracks SET title = 'same' WHERE id % 29 = 0");
    testing::exec(db, "UPDATE tracks SET title = 'SAME' WHERE id % 29 = 1");
    testing::exec(db, "UPDATE tracks SET title = 'Émile' WHERE id % 29 = 2");
    testing::exec(db, "UPDATE tracks SET title = 'émile' WHERE id % 29 = 3");
    testing::exec(db, "UPDATE tracks SET artist_text = upper(artist_text) WHERE id % 7 = 0");
    testing::exec(db, "UPDATE tracks SET duration_ms = 180000 WHERE id % 5 = 0");
    testing::exec(
        db,
        "INSERT OR REPLACE INTO ratings (track_id, stars, updated_at) SELECT id, id % 11, "
        "1 FROM tracks WHERE id % 3 = 0");
}

TEST(TrackOrdersIndex, WindowsAnswerAsTheStatementsOnAGeneratedLibrary) {
    testing::TempFolder folder{"zuno-track-orders"};
    const auto path = folder / "library.db";
    const auto shape = zuno::testing::small_library_shape();
    std::filesystem::copy_file(zuno::testing::track_library_path(std::nullopt, shape), path);
    auto plain = testing::connect(path);
    vary_tracks(plain);
    const Store ours = open_at(path);
    const Store reference = open_at(path);
    start_catalog_index(ours, kQuickIndex);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));

    const std::int64_t n = present_tracks(plain);
    expect_same_track_lists(ours, reference, plain, {0, 7, 1'200, n - 499, n - 3, n, n + 40}, true,
                            "generated library");
    EXPECT_NE(ours.index->current(), nullptr) << "nothing was written: the index answered";

    // The lists the index does not hold go to the statements, with the same answers.
    const auto snapshot = index::current_snapshot(ours);
    ASSERT_NE(snapshot, nullptr);
    std::vector<TrackPageArgs> filtered;
    for (int kind = 0; kind < 8; ++kind) {
        auto args = window(TrackSortDto::Title, SortDirDto::Asc, 3, 200);
        auto& filter = args.filter;
        switch (kind) {
            case 0:
                filter.text = "a";
                break;
            case 1:
                filter.text = "";
                break;
            case 2:
                filter.missing = MissingFilterDto::Include;
                break;
            case 3:
                filter.missing = MissingFilterDto::Only;
                break;
            case 4:
                filter.liked = true;
                break;
            case 5:
                filter.rating_min = 4;
                break;
            case 6:
                filter.root_id = 1;
                break;
            default:
                filter.year_min = 1990;
                break;
        }
        EXPECT_EQ(index::held_track_order(*snapshot, args), nullptr) << "filter " << kind;
        EXPECT_EQ(must(query_track_ids(ours, args), "ids"),
                  must(query_track_ids(*reference.reader, args), "ids"))
            << "filter " << kind;
        const auto page = must(query_track_page(ours, args), "page");
        const auto expected = must(query_track_page(*reference.reader, args), "page");
        EXPECT_EQ(page.rows, expected.rows) << "filter " << kind;
        EXPECT_EQ(page.total, expected.total) << "filter " << kind;
    }
    // A folder without a root is no condition, so the index still holds that list.
    auto folder_only = window(TrackSortDto::Artist, SortDirDto::Desc, 0, 50);
    folder_only.filter.folder = domain::FolderScopeDto{"album1", false};
    EXPECT_NE(index::held_track_order(*snapshot, folder_only), nullptr);
    auto literal = store::literal::track_ids(plain, folder_only);
    ASSERT_TRUE(literal);
    EXPECT_EQ(must(query_track_ids(ours, folder_only), "ids"), *literal);
    close_store_pools(ours);
    close_store_pools(reference);
}

TEST(TrackOrdersIndex, RootAndFolderWindowsAnswerAsTheStatements) {
    testing::TempFolder folder{"zuno-track-orders-folders"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
        path);
    auto plain = testing::connect(path);
    vary_tracks(plain);
    // A second root, "\\" separators, songs at the top of a root and an empty piece in a path.
    testing::exec(plain, "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
    testing::exec(plain, "UPDATE tracks SET root_id = 2 WHERE id % 9 = 0");
    testing::exec(plain,
                  "UPDATE tracks SET rel_path = replace(rel_path, '/', '\\') WHERE id % 4 = 1");
    testing::exec(plain, "UPDATE tracks SET rel_path = 'top ' || id || '.flac' WHERE id % 41 = 0");
    testing::exec(
        plain,
        "UPDATE tracks SET rel_path = replace(rel_path, '/Disc', '//Disc') WHERE id % 43 = 0");
    const auto artist = testing::one(
        plain, "SELECT substr(rel_path, 1, instr(rel_path, '/') - 1) FROM tracks WHERE id = 2");
    const auto album = testing::one(
        plain, "SELECT substr(rel_path, 1, instr(rel_path, '/Disc') - 1) FROM tracks WHERE id = 2");
    const Store ours = open_at(path);
    const Store reference = open_at(path);
    start_catalog_index(ours, kQuickIndex);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    expect_same_folder_lists(ours, reference, plain, {1, 2, 9},
                             {std::nullopt, "", artist, album, album + "/Disc 1",
                              album + "\\Disc 1/", "Nothing here", "a/../b"},
                             true, "generated library");
    EXPECT_NE(ours.index->current(), nullptr) << "nothing was written: the index answered";
    close_store_pools(ours);
    close_store_pools(reference);
}

// A folder path that does not normalise selects nothing: its statements list no track in every
// order. The rating order's statements are bound to an index, and its constant false condition
// made SQLite refuse to plan them ("no query solution"), so the list failed instead.
TEST(TrackOrdersIndex, AFolderThatDoesNotNormaliseListsNothingInEveryOrder) {
    testing::TempFolder folder{"zuno-track-orders-bad-folder"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
        path);
    const Store statements = open_at(path);
    for (const std::string bad : {"a/../b", "/abs", "tab\there"})
        for (int sort = 0; sort <= static_cast<int>(TrackSortDto::Relevance); ++sort)
            for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc}) {
                SCOPED_TRACE(bad + " sort " + std::to_string(sort));
                auto args = window(static_cast<TrackSortDto>(sort), dir, 0, 50);
                args.filter.root_id = 1;
                args.filter.folder = domain::FolderScopeDto{bad, false};
                EXPECT_EQ(must(query_track_ids(*statements.reader, args), "ids"),
                          std::vector<std::int64_t>{});
                const auto page = must(query_track_page(*statements.reader, args), "page");
                EXPECT_TRUE(page.rows.empty());
                EXPECT_EQ(page.total, 0);
            }
    close_store_pools(statements);
}

TEST(TrackOrdersIndex, AnEmptyLibraryGivesEmptyWindows) {
    testing::TempFolder folder{"zuno-track-orders-empty"};
    const Store ours = open_at(folder / "library.db");
    const Store reference = open_at(folder / "library.db");
    start_catalog_index(ours, kQuickIndex);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(10)));
    auto plain = testing::connect(folder / "library.db");
    expect_same_track_lists(ours, reference, plain, {0, 5}, true, "empty library");
    close_store_pools(ours);
    close_store_pools(reference);
}

// A library made by saving scanned tracks, then changed step by step through the store's own
// functions and the writer, in an order drawn from a fixed seed.
class TrackOrdersSteps : public testing::ScriptedLibrary {
  protected:
    ScannedTrack scanned(int n, int root, const std::string& suffix) const override {
        ScannedTrack s;
        s.root_id = root;
        s.rel_path = "album" + std::to_string(n / 8) + "/" + std::to_string(n) + ".flac";
        s.track.path = (root == 1 ? "/m/" : "/n/") + s.rel_path;
        s.track.title = (n % 4 == 0 ? "song " : "Song ") + std::to_string(n % 50) + suffix;
        s.track.artist = (n % 3 == 0 ? "artist " : "Artist ") + std::to_string(n / 20);
        s.track.album = (n % 5 == 0 ? "album " : "Album ") + std::to_string(n / 8);
        s.track.year = n % 9 == 0 ? 0 : 1990 + n % 25;
        if (n % 7 != 0)
            s.track.track_num = n % 8 + 1;
        s.track.genre = n % 4 == 0 ? "Jazz" : "Rock";
        s.track.duration_ms = 120'000 + 1'000 * (n % 13);
        s.track.size = 1'000'000 + n;
        s.track.mtime_ms = 1'700'000'000'000 + n;
        s.track.file_key = "key-" + std::to_string(n) + "-" + std::to_string(root);
        s.track.extras->codec = n % 2 == 0 ? "flac" : "mp3";
        return s;
    }
};

TEST_F(TrackOrdersSteps, EveryStepOfAScriptedRunAnswersAsTheStatements) {
    testing::exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
    save_range(0, 160);
    const Store reference = open_at(folder_ / "library.db");
    start_catalog_index(store_, kQuickIndex);
    ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10)));

    std::mt19937_64 random(20261219);
    int next_track = 160;
    const auto check = [&](const std::string& step) {
        const std::int64_t n = present_tracks(db());
        const std::vector<std::int64_t> offsets = {0, 3, n / 2, n - 1, n + 2};
        // At once: the index is behind a commit and the statements answer.
        expect_same_track_lists(store_, reference, db(), {0, n - 1}, false, step + ", at once");
        ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10))) << step;
        expect_same_track_lists(store_, reference, db(), offsets, true, step + ", caught up");
        expect_same_folder_lists(store_, reference, db(), {1, 2},
                                 {std::nullopt, "album3", "album4/"}, true, step + ", caught up");
    };
    for (int step = 0; step < 16; ++step) {
        switch (random() % 8) {
            case 0:
                save_range(next_track, next_track + 25);
                next_track += 25;
                check("a scan of new files");
                break;
            case 1:
                save_range(0, 40, step % 2 == 0 ? " (Live)" : " (live)");
                check("a rescan with changed titles");
                break;
            case 2: {
                const auto ids = some_ids("tracks", random, 8);
                ASSERT_TRUE(
                    set_favorites(store_, domain::FavoriteKindDto::Track, ids, random() % 3 != 0));
                check("liked and unliked songs");
                break;
            }
            case 3: {
                const auto ids = some_ids("tracks", random, 10);
                ASSERT_TRUE(set_ratings(store_, ids, static_cast<std::uint8_t>(random() % 11)));
                check("rated songs");
                break;
            }
            case 4: {
                const auto ids = some_ids("tracks", random, 6);
                const std::vector<std::pair<OverrideField, OverrideValue>> edits = {
                    {OverrideField::Year, OverrideNumber{2001 + step}},
                    {OverrideField::Album, OverrideText{"Edited " + std::to_string(step % 3)}},
                    {OverrideField::Title, OverrideText{step % 2 == 0 ? "aaa" : "AAA"}}};
                ASSERT_TRUE(set_metadata_edits(store_, ids, edits));
                check("edited titles, years and albums");
                break;
            }
            case 5: {
                lose_then_forget(some_ids("tracks", random, 5), check);
                break;
            }
            case 6: {
                for (const auto id : some_ids("tracks", random, 4))
                    write("DELETE FROM tracks WHERE id = " + std::to_string(id));
                check("deleted songs");
                break;
            }
            default:
                ASSERT_TRUE(set_root_offline(store_, 2, step % 2 == 0));
                check("a root going offline or online");
                break;
        }
    }
    close_store_pools(reference);
}

}  // namespace
}  // namespace zuno::store
