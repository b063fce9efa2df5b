// The artist row's song links restricted to the one artist give the same row as the links of
// the whole library, on the 100,000-track library: every column compared, for a fixed sample of
// artists across the sizes of their catalogues and for the artists that stand out (unknown,
// composer-only, album-artist-only, featured-only).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "statement_diff.hpp"
#include "store_test_support.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/testing/artist_row_whole_links.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

std::vector<std::int64_t> ids(sqlite::Connection& db, const std::string& sql) {
    std::vector<std::int64_t> out;
    for (const auto& row : testing::typed_rows(db, sql, {})) {
        out.push_back(std::stoll(row.at(0).bytes));
    }
    return out;
}

TEST(ArtistRowLinks, TheRestrictedLinksGiveTheSameRow) {
    // A copy, since one kind of artist is made here: the large library has no album artist
    // without a credit of its own.
    testing::TempFolder folder;
    const auto copy = folder.path() / "library.db";
    std::filesystem::copy_file(zuno::testing::track_library_path(), copy);
    auto db = testing::connect(copy, sqlite::OpenMode::ReadWrite);
    // The whole-library statement reads every link once per artist: a page cache that holds the
    // file reads it from disk once instead of once per artist.
    testing::exec(db, "PRAGMA cache_size = -524288");
    testing::exec(db, "INSERT INTO artists (name) VALUES ('Label Only Owner')");
    testing::exec(db,
                  "UPDATE albums SET album_artist_id = (SELECT id FROM artists WHERE name = 'Label "
                  "Only Owner') WHERE id = (SELECT MIN(id) FROM albums WHERE title <> '')");

    // Artists ordered by their number of linked songs, sampled at fixed ranks.
    const auto by_size = ids(db,
                             "SELECT artist_id FROM (SELECT artist_id, COUNT(*) AS n FROM "
                             "track_artists WHERE role IN ('main', 'feat') GROUP BY artist_id) "
                             "ORDER BY n DESC, artist_id");
    ASSERT_GT(by_size.size(), 100u);
    std::set<std::int64_t> sample;
    for (std::size_t i = 0; i < 100; ++i) {
        sample.insert(by_size[i * (by_size.size() - 1) / 99]);
    }
    sample.insert(999'999'999);  // unknown
    const struct {
        const char* what;
        std::string sql;
    } special[] = {
        {"composer only",
         "SELECT id FROM artists a WHERE EXISTS (SELECT 1 FROM track_artists WHERE artist_id = "
         "a.id "
         "AND role = 'composer') AND NOT EXISTS (SELECT 1 FROM track_artists WHERE artist_id = "
         "a.id "
         "AND role IN ('main', 'feat')) AND NOT EXISTS (SELECT 1 FROM albums WHERE "
         "album_artist_id = a.id) LIMIT 1"},
        {"album artist only",
         "SELECT id FROM artists a WHERE EXISTS (SELECT 1 FROM albums WHERE album_artist_id = "
         "a.id) "
         "AND NOT EXISTS (SELECT 1 FROM track_artists WHERE artist_id = a.id AND role IN ('main', "
         "'feat')) LIMIT 1"},
        {"featured only",
         "SELECT id FROM artists a WHERE EXISTS (SELECT 1 FROM track_artists WHERE artist_id = "
         "a.id "
         "AND role = 'feat') AND NOT EXISTS (SELECT 1 FROM track_artists WHERE artist_id = a.id "
         "AND role = 'main') AND NOT EXISTS (SELECT 1 FROM albums WHERE album_artist_id = a.id) "
         "LIMIT 1"},
    };
    for (const auto& s : special) {
        const auto found = ids(db, s.sql);
        ASSERT_FALSE(found.empty()) << "no " << s.what << " artist";
        sample.insert(found.front());
    }
    const std::string restricted = artist_row_by_id_sql();
    for (const auto id : sample) {
        EXPECT_EQ(testing::compare_statements(db, zuno::testing::kArtistRowWholeLibraryLinks,
                                              restricted, {id}),
                  "")
            << "artist " << id;
    }
    // The sample holds rows of every kind, not only empty answers.
    const auto rows = testing::typed_rows(db, restricted, {by_size.front()});
    ASSERT_EQ(rows.size(), 1u);
}

}  // namespace
}  // namespace zuno::store
