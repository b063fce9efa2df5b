// An artist's page read side by side and the artist detail's songs by name against their
// statements as first written, on the 100,000-track library: artists sampled at fixed ranks of
// their number of songs (the largest among them), each read with and without the catalogue
// index.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "artists/artist_row_decode.hpp"
#include "lib/sqlite/rows.hpp"
#include "store_test_support.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/testing/literal_artist_page_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

namespace literal = zuno::testing::literal_artist_page;

// Unwraps a read or throws with the name of what was being read. ASSERT macros need a function
// returning void, so this is what lets a value be taken inside an expression or a lambda; the
// exception ends the test at the first failed read.
template <class T, class E>
T must(std::expected<T, E> value, const std::string& what) {
    if (!value)
        throw std::runtime_error(what + ": the read failed");
    return std::move(*value);
}

// Each call opens a store of its own, so two calls on one path give two stores over the same file.
Store open_at(const std::filesystem::path& path) {
    auto opened = open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    return opened->store;
}

TEST(ArtistPageLibrary, PagesAndSongsByNameAnswerAsTheLiteralStatements) {
    testing::TempFolder folder;
    const auto path = folder.path() / "library.db";
    std::filesystem::copy_file(zuno::testing::track_library_path(), path);
    auto db = testing::connect(path, sqlite::OpenMode::ReadOnly);
    // Only the second store gets a catalogue index. Waiting until it is current keeps the first
    // pages from being asked while the index is still being built.
    const Store plain = open_at(path);
    const Store indexed = open_at(path);
    start_catalog_index(indexed);
    ASSERT_TRUE(indexed.index->wait_until_current(std::chrono::minutes(3)));

    // Ties in the number of songs are broken by id, which keeps the ranks, and so the sample, the
    // same from run to run.
    const auto by_size = must(
        sqlite::collect_rows(db,
                             "SELECT artist_id FROM (SELECT artist_id, COUNT(*) AS n FROM "
                             "track_artists WHERE role IN ('main', 'feat') GROUP BY artist_id) "
                             "ORDER BY n DESC, artist_id",
                             sqlite::column<std::int64_t>(0)),
        "artists by size");
    ASSERT_GT(by_size.size(), 100u);
    // The three largest artists, then 30 evenly spaced ranks from first to last: with 1,000
    // artists, i = 1 gives rank 999 / 29 = 34 and i = 29 gives rank 999. Rank 0 comes up in both
    // and the set keeps it once. The size check above also keeps begin() + 3 inside the list.
    std::set<std::int64_t> sample(by_size.begin(), by_size.begin() + 3);
    for (std::size_t i = 0; i < 30; ++i)
        sample.insert(by_size[i * (by_size.size() - 1) / 29]);

    for (const auto artist : sample) {
        const auto what = "artist " + std::to_string(artist);
        const auto row = must(
            sqlite::optional_row(db, literal::kRow, &artists::artist_row_from_db, artist), what);
        const auto [liked, plays] =
            must(sqlite::one_row(db, literal::kLikeAndPlays, "no row",
                                 sqlite::columns<std::int64_t, std::int64_t>(), artist),
                 what);
        // The limit of 10 here and the 5,001 for the ids below must equal the arguments given to
        // artist_page_reads, or the lists could differ in length alone.
        const auto top = must(
            sqlite::collect_rows(db, literal::top_tracks(), &artists::artist_top_track_row_from_db,
                                 artist, std::int64_t{10}),
            what);
        // Both album lists share one decoder, and the statement runs again for each store
        // compared.
        const auto albums = [&](const std::string& sql) {
            return must(sqlite::with_statement(db, sql, &artists::collect_album_rows, artist),
                        what);
        };
        const auto ids =
            must(sqlite::collect_rows(db, literal::kOrderedTrackIds,
                                      sqlite::column<std::int64_t>(0), artist, std::int64_t{5'001}),
                 what);
        // The row, like, plays, top tracks and ids were read once above, so both stores are held
        // to the same expected values.
        for (const Store* store : {&plain, &indexed}) {
            const auto page = must(artist_page_reads(*store, artist, 10, 5'001), what);
            EXPECT_EQ(page.row, row) << what;
            EXPECT_EQ(page.like.liked, liked != 0) << what;
            EXPECT_EQ(page.like.play_count, plays) << what;
            EXPECT_EQ(page.top_tracks, top) << what;
            EXPECT_EQ(page.albums, albums(literal::albums())) << what;
            EXPECT_EQ(page.appears_on, albums(literal::kAppearsOn)) << what;
            EXPECT_EQ(page.track_ids, ids) << what;
        }

        // The songs are looked up by name, not id, so the name is read first and passed to both
        // sides. Only the store without an index is asked.
        const auto name = must(sqlite::one_value<std::string>(
                                   db, "SELECT name FROM artists WHERE id = ?1", "no name", artist),
                               what);
        EXPECT_EQ(must(artist_tracks_ordered(plain, name), what),
                  must(sqlite::collect_rows(db, literal::tracks_by_name_ordered(),
                                            &tracks::track_row_from_db, name),
                       what))
            << what << ", songs by name";
    }
    // The folder was declared first and is destroyed last, so the pools close while the file still
    // exists.
    close_store_pools(plain);
    close_store_pools(indexed);
}

}  // namespace
}  // namespace zuno::store
