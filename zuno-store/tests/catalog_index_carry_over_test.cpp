// Commits carried over. One while the catalogue index is being read again: the read, which began
// at an earlier commit, must not put the index behind when it ends, since every commit after it
// wrote nothing the index reads. And the session save's commits, which the store carries over
// itself. A real library.db of 2,500 tracks, read on the index's own thread with quick timings.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "store_test_support.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/favorites.hpp"
#include "zuno/store/session_rows.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

// The thread looks for commits every 2 ms and reads once they pause for 5 ms, or after 20 ms of
// commits: reads begin while the rounds below go on.
constexpr CatalogIndexTiming kCarryTiming{
    std::chrono::milliseconds(2), std::chrono::milliseconds(5), std::chrono::milliseconds(20),
    std::chrono::milliseconds(50)};

// A copy of the small generated library in `folder`.
std::filesystem::path small_library_in(const testing::TempFolder& folder) {
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
        path);
    return path;
}

TEST(CatalogIndexCarryOver, AReadEndingAfterCarriedCommitsLeavesTheIndexCurrent) {
    testing::TempFolder folder{"zuno-index-carry-over"};
    const auto path = small_library_in(folder);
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

// A commit carried over while the index is behind, before or during the read that catches up,
// or after it: that one read leaves the index current, with no second read for the carried
// commit. Each round makes a commit the index must read, then after a random pause one it
// carries over; the pauses span the read's time, so some carried commits land while it runs.
TEST(CatalogIndexCarryOver, ACommitCarriedWhileBehindNeedsNoSecondRead) {
    testing::TempFolder folder{"zuno-index-carry-behind"};
    const auto path = small_library_in(folder);
    auto commits = std::make_shared<std::atomic<std::uint64_t>>(0);
    CatalogIndex index(path, commits);
    index.start(kCarryTiming);
    ASSERT_TRUE(index.wait_until_current(std::chrono::seconds(30)));
    const auto read_ms = std::max<std::int64_t>(index.figures().last_build.count(), 1);
    const auto span_us = 2'000 * (read_ms + kCarryTiming.quiet_before_read.count());
    std::mt19937 random(20261229);
    for (int round = 0; round < 40; ++round) {
        const auto reads_before = index.figures().builds;
        commits->fetch_add(1, std::memory_order_acq_rel);  // a write of the catalogue
        ASSERT_EQ(index.current(), nullptr) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % span_us));
        const auto before = index.commit_count();
        commits->fetch_add(1, std::memory_order_acq_rel);  // one of the playlist tables
        index.carry_over(before);
        ASSERT_TRUE(index.wait_until_current(std::chrono::seconds(30))) << "round " << round;
        EXPECT_EQ(index.figures().builds, reads_before + 1) << "round " << round;
    }
    index.stop();
}

// The session save's writes go through the store's own functions: each leaves a current index
// current (the same index, never read again), while a write of the catalogue still puts it
// behind and a session write after it leaves it behind.
TEST(CatalogIndexCarryOver, SessionSavesLeaveACurrentIndexCurrent) {
    testing::TempFolder folder{"zuno-index-session"};
    const auto path = small_library_in(folder);
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store store = opened->store;
    start_catalog_index(store, kCarryTiming);
    ASSERT_TRUE(store.index->wait_until_current(std::chrono::seconds(30)));
    const auto snapshot = store.index->current();
    const auto builds = store.index->figures().builds;

    SessionWrite row;
    row.queue_json = R"([{"entryId":"e1","trackId":1},{"entryId":"e2","trackId":2}])";
    row.current_entry = "e1";
    row.shuffle_json = "{}";
    row.repeat = "off";
    row.updated_at = 1;
    struct Step {
        const char* what;
        std::function<std::expected<void, StoreError>()> write;
    };
    const Step steps[] = {
        {"the whole session written", [&] { return write_playback_session(store, row); }},
        {"its position moved", [&] { return save_session_position(store, "e2", 9'000, 2); }},
        {"the session written again", [&] { return write_playback_session(store, row); }},
        {"the session deleted", [&] { return delete_playback_session(store); }},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(step.write()) << step.what;
        EXPECT_EQ(store.index->current(), snapshot) << step.what;
    }
    EXPECT_EQ(store.index->figures().builds, builds) << "never read again";

    const std::vector<std::int64_t> albums = {1, 2};
    ASSERT_TRUE(set_favorites(store, domain::FavoriteKindDto::Album, albums, true));
    EXPECT_EQ(store.index->current(), nullptr) << "a like of albums puts it behind";
    ASSERT_TRUE(write_playback_session(store, row));
    EXPECT_EQ(store.index->current(), nullptr) << "behind stays behind";
    ASSERT_TRUE(store.index->wait_until_current(std::chrono::seconds(30)));
    close_store_pools(store);
}

}  // namespace
}  // namespace zuno::store
