// The catalogue index against the statements on the benchmark's 100,000-track library (a copy
// with likes of albums and artists added, as the benchmark has them): every page of the albums
// and artists screens that the benchmark reads, in every sort, direction and liked flag, near
// the top and far down, the whole lists, Home's shelves and totals, and the single cards of a
// fixed sample of albums and artists.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog_index_answers.hpp"
#include "store_test_support.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

TEST(CatalogIndexLibrary, AnswersAsTheStatementsOnTheLargeLibrary) {
    testing::TempFolder folder{"zuno-catalog-index-large"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(zuno::testing::track_library_path(), path);
    {
        auto db = testing::connect(path);
        testing::exec(db,
                      "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT "
                      "'album', id, id FROM albums WHERE id % 10 = 0");
        testing::exec(db,
                      "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT "
                      "'artist', id, id FROM artists WHERE id % 10 = 0");
    }
    auto ours = open_store(path);
    ASSERT_TRUE(ours) << ours.error().debug();
    auto reference = open_store(path);
    ASSERT_TRUE(reference) << reference.error().debug();
    start_catalog_index(ours->store);
    ASSERT_TRUE(ours->store.index->wait_until_current(std::chrono::seconds(120)));

    std::vector<std::int64_t> cards = {0, 1, 2, 3};
    for (std::int64_t id = 97; id < 10'100; id += 997)
        cards.push_back(id);
    testing::expect_same_answers(ours->store, reference->store, cards, {0, 5'000, 9'950},
                                 testing::days_of_plays(path), "large library");
    EXPECT_NE(ours->store.index->current(), nullptr) << "the index answered throughout";
    close_store_pools(ours->store);
    close_store_pools(reference->store);
}

}  // namespace
}  // namespace zuno::store
