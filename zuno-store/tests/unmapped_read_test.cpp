// A full-table read without the memory map and with a small cache: the settings hold inside the
// guard and come back after it, whatever the connection had; the full reads that use it leave
// the readers as the store opened them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lib/sqlite/unmapped_read.hpp"
#include "library_fixture.hpp"
#include "zuno/store/ledger.hpp"
#include "zuno/store/sync_lookups.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::one;

struct Settings {
    std::string map;
    std::string cache;
};

TEST(UnmappedRead, SetsNoMapAndASmallCacheUntilItEnds) {
    struct Case {
        const char* name;
        Settings before;
    };
    // A negative cache_size counts KiB and a positive one counts pages, so 500 must come back as
    // 500 and not as a converted size. The cases with 0 and -2048 start at the guard's own values,
    // where restoring must not fall back to the pools' settings.
    const Case cases[] = {
        {"the pools' settings", {"1073741824", "-32768"}},
        {"already unmapped", {"0", "-32768"}},
        {"a cache counted in pages", {"1073741824", "500"}},
        {"already the read's cache", {"1073741824", "-2048"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        auto connection = testing::connect(folder / "library.db");
        exec(connection, "CREATE TABLE t (x); INSERT INTO t VALUES (1), (2)");
        exec(connection, "PRAGMA mmap_size = " + c.before.map);
        exec(connection, "PRAGMA cache_size = " + c.before.cache);
        {
            // The guard needs a name and its own block: its destructor restores the settings at
            // the closing brace, before the checks below.
            const sqlite::UnmappedRead unmapped(connection);
            EXPECT_EQ(one(connection, "PRAGMA mmap_size"), "0");
            EXPECT_EQ(one(connection, "PRAGMA cache_size"), "-2048");
            EXPECT_EQ(one(connection, "SELECT sum(x) FROM t"), "3");
        }
        EXPECT_EQ(one(connection, "PRAGMA mmap_size"), c.before.map);
        EXPECT_EQ(one(connection, "PRAGMA cache_size"), c.before.cache);
    }
}

class UnmappedFullReads : public testing::LibraryDatabase {};

TEST_F(UnmappedFullReads, LeaveEveryReaderAsTheStoreOpenedIt) {
    // One track with a file key gives both reads a known answer, one active path and a ledger that
    // needs syncing, so a read that fails or finds nothing is caught.
    add_track(1, "/m/a.flac", "file_key, codec", "'k1', 'flac'");
    struct Case {
        const char* name;
        std::function<bool(const Store&)> read;
    };
    const Case cases[] = {
        {"the scan's state load",
         [](const Store& store) {
             auto paths = list_active_paths(store, 1);
             return paths && paths->size() == 1;
         }},
        {"the ledger's staleness check",
         [](const Store& store) {
             auto needed = ledger_needs_sync(store);
             return needed && *needed;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(c.read(store_));
        // Leases are kept while more are taken, so the pool cannot hand out the same reader twice;
        // the loop ends once none is free. An empty list would let the checks below pass without
        // looking at any connection.
        std::vector<ReaderPool::Lease> leases;
        while (auto lease = store_.reader->try_acquire())
            leases.push_back(std::move(*lease));
        ASSERT_FALSE(leases.empty());
        for (auto& lease : leases) {
            EXPECT_EQ(one(*lease, "PRAGMA mmap_size"), "1073741824");
            EXPECT_EQ(one(*lease, "PRAGMA cache_size"), "-32768");
        }
    }
}

}  // namespace
}  // namespace zuno::store
