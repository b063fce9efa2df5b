// A commit carried over while the catalogue index is being read again: the read, which began at
// an earlier commit, must not put the index behind when it ends, since every commit after it
// wrote nothing the index reads. A real library.db of 2,500 tracks, read on the index's own
// thread with quick timings, and commits counted and carried over as the playlist writes do.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "store_test_support.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

// The thread looks for commits every 2 ms and reads once they pause for 5 ms, or after 20 ms of
// commits: reads begin while the rounds below go on.
constexpr CatalogIndexTiming kCarryTiming{
    std::chrono::milliseconds(2), std::chrono::milliseconds(5), std::chrono::milliseconds(20),
    std::chrono::milliseconds(50)};

TEST(CatalogIndexCarryOver, AReadEndingAfterCarriedCommitsLeavesTheIndexCurrent) {
    testing::TempFolder folder{"zuno-index-carry-over"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
        path);
    auto commits = std::make_shared<std::atomic<std::uint64_t>>(0);
    CatalogIndex index(path, commits);
    index.start(kCarryTiming);
    ASSERT_TRUE(index.wait_until_current(std::chrono::seconds(30)));
    std::mt19937 random(20261228);
    const auto pause = [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3'000));
    };
    const auto reads_before = index.figures().builds;
    for (int round = 0; round < 300; ++round) {
        // A commit of the playlist tables: counted by the writer's hook, then declared.
        const auto before = index.commit_count();
        commits->fetch_add(1, std::memory_order_acq_rel);
        pause();  // the thread may begin a read here, at the new count
        index.carry_over(before);
        ASSERT_NE(index.current(), nullptr) << "round " << round << ", just carried over";
        pause();  // a read begun in an earlier round may end here
        ASSERT_NE(index.current(), nullptr) << "round " << round << ", before the next commit";
    }
    // Reads did run meanwhile, so the rounds met them.
    EXPECT_GT(index.figures().builds, reads_before);
    index.stop();
}

}  // namespace
}  // namespace zuno::store
