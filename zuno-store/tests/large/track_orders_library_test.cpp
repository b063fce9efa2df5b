// The track list's windows from the catalogue index against the store's statements on the
// benchmark's 100,000-track library: the ids and the pages with their totals of every sort and
// direction at the offsets the benchmarks read (the top, the middle, deep down and the end).
#include <gtest/gtest.h>

#include "catalog_index_answers.hpp"
#include "index/current_snapshot.hpp"
#include "index/track_windows.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

using domain::SortDirDto;
using domain::TrackSortDto;
using testing::must;

TEST(TrackOrdersLibrary, WindowsAnswerAsTheStatementsOnTheLargeLibrary) {
    auto ours = open_store(zuno::testing::track_library_path());
    ASSERT_TRUE(ours) << ours.error().debug();
    auto reference = open_store(zuno::testing::track_library_path());
    ASSERT_TRUE(reference) << reference.error().debug();
    start_catalog_index(ours->store);
    ASSERT_TRUE(ours->store.index->wait_until_current(std::chrono::seconds(120)));
    const auto snapshot = index::current_snapshot(ours->store);
    ASSERT_NE(snapshot, nullptr);

    for (int sort = 0; sort <= static_cast<int>(TrackSortDto::Relevance); ++sort)
        for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc})
            for (const std::int64_t offset : {0, 50'000, 85'000, 99'700}) {
                domain::TrackPageArgs args;
                args.sort = static_cast<TrackSortDto>(sort);
                args.dir = dir;
                args.offset = offset;
                SCOPED_TRACE("sort " + std::to_string(sort) +
                             (dir == SortDirDto::Asc ? " asc" : " desc") + " offset " +
                             std::to_string(offset));
                ASSERT_NE(index::held_track_order(*snapshot, args), nullptr);
                args.limit = 10'000;
                EXPECT_EQ(must(query_track_ids(ours->store, args), "ids"),
                          must(query_track_ids(*reference->store.reader, args), "statement ids"));
                args.limit = 500;
                const auto page = must(query_track_page(ours->store, args), "page");
                const auto expected =
                    must(query_track_page(*reference->store.reader, args), "statement page");
                EXPECT_EQ(page.rows, expected.rows);
                EXPECT_EQ(page.total, expected.total);
            }
    EXPECT_EQ(index::current_snapshot(ours->store), snapshot) << "the index answered throughout";
    close_store_pools(ours->store);
    close_store_pools(reference->store);
}

}  // namespace
}  // namespace zuno::store
