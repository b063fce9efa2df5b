/*
 * Checks that copies of a LibrarySyncer share one set of settings and one task registry, so a
 * change made through either is seen through the other.
 */
#include <gtest/gtest.h>

#include "zuno/core/librarysync/library_syncer.hpp"

namespace zuno::core::librarysync {
namespace {

TEST(LibrarySyncer, CopiesShareEveryValue) {
    const LibrarySyncer syncer;
    EXPECT_EQ(syncer.artist_separators->snapshot(), (std::vector<std::string>{";", " / "}));
    EXPECT_EQ(syncer.cover_cache_limit_bytes->load(), 0u) << "no trim until the settings say";
    EXPECT_EQ(syncer.ledger_snapshots_keep->load(), 30u);

    const LibrarySyncer copy = syncer;  // NOLINT(performance-unnecessary-copy-initialization)
    replace_shared_string_list(*syncer.artist_separators, {" & "});
    syncer.cover_cache_limit_bytes->store(500u * 1'048'576u);
    {
        // This scope gives the mutex back before the copy locks it below; both locks are on the
        // same mutex, so holding it longer would lock it twice on one thread.
        std::lock_guard lock(syncer.root_tasks->mutex);
        syncer.root_tasks->by_root.emplace(7, runtime::CancellationSource());
    }
    EXPECT_EQ(copy.artist_separators->snapshot(), std::vector<std::string>{" & "});
    EXPECT_EQ(copy.cover_cache_limit_bytes->load(), 500u * 1'048'576u);
    std::lock_guard lock(copy.root_tasks->mutex);
    EXPECT_EQ(copy.root_tasks->by_root.count(7), 1u);
}

}  // namespace
}  // namespace zuno::core::librarysync
