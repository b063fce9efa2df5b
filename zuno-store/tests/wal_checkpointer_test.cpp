// The write-ahead log's checkpoint after a long commit: run by the store's own thread, not
// inside the commit; by the writer again once that thread has stopped; the whole log still
// copied into the database when the store closes; and nothing committed lost when the program
// is killed while the thread copies.
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "lib/sqlite/wal_checkpointer.hpp"
#include "store_test_support.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/child_process.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Holds the checkpoint thread before its checkpoint until released.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool open = false;

    void pass() {
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    bool wait_reached() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return reached; });
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// The writer's checkpoint thread.
sqlite::WalCheckpointer& checkpointer_of(const Store& store) {
    auto lease = store.writer->acquire();
    if (!lease || (*lease)->checkpointer() == nullptr)
        throw std::runtime_error("the writer has no checkpoint thread");
    return *(*lease)->checkpointer();
}

// Opens the gate when the test ends, however it ends, so the store can close.
struct OpenAtEnd {
    std::shared_ptr<Gate> gate;
    ~OpenAtEnd() { gate->release(); }
};

// Writes some 3,000 pages in one commit: far past the 1,000 frames that ask for a checkpoint.
void long_commit(const Store& store) {
    auto lease = store.writer->acquire();
    ASSERT_TRUE(lease);
    testing::exec(**lease,
                  "CREATE TABLE IF NOT EXISTS bulk(id INTEGER PRIMARY KEY, body BLOB);"
                  "BEGIN IMMEDIATE;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "INSERT INTO bulk(body) SELECT randomblob(3000) FROM n;"
                  "COMMIT;");
}

// Writes about `pages` pages in one commit, one row to a page.
void commit_of(const Store& store, int pages) {
    auto lease = store.writer->acquire();
    ASSERT_TRUE(lease);
    testing::exec(**lease,
                  "CREATE TABLE IF NOT EXISTS bulk(id INTEGER PRIMARY KEY, body BLOB);"
                  "BEGIN IMMEDIATE;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                  "WHERE i < " +
                      std::to_string(pages) +
                      ") INSERT INTO bulk(body) SELECT randomblob(3000) FROM n;"
                      "COMMIT;");
}

// The database's pages already copied into its file (not only in the log).
std::int64_t pages_in_file(const fs::path& path, const Store& store) {
    auto lease = store.reader->acquire();
    EXPECT_TRUE(lease);
    const auto page_size = std::stoll(testing::one(**lease, "PRAGMA page_size"));
    return static_cast<std::int64_t>(fs::file_size(path)) / page_size;
}

std::int64_t page_count(const Store& store) {
    auto lease = store.reader->acquire();
    EXPECT_TRUE(lease);
    return std::stoll(testing::one(**lease, "PRAGMA page_count"));
}

TEST(WalCheckpointer, ALongCommitAnswersBeforeTheLogIsCopiedWhichTheStoresThreadThenDoes) {
    TempFolder folder;
    const auto path = folder / "library.db";
    auto gate = std::make_shared<Gate>();
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const OpenAtEnd opens{gate};
    const Store& store = opened->store;
    auto& checkpointer = checkpointer_of(store);
    checkpointer.before_each_checkpoint([gate] { gate->pass(); });
    const auto before = pages_in_file(path, store);

    long_commit(store);
    // The commit has answered while the thread waits at its gate: the new pages are in the log
    // alone, readable by every connection.
    ASSERT_TRUE(gate->wait_reached());
    EXPECT_GT(page_count(store), before + 2'900);
    EXPECT_LT(pages_in_file(path, store), before + 100);
    {
        auto lease = store.reader->acquire();
        ASSERT_TRUE(lease);
        EXPECT_EQ(testing::one(**lease, "SELECT COUNT(*) FROM bulk"), "3000");
    }

    gate->release();
    ASSERT_TRUE(checkpointer.wait_until_idle(std::chrono::seconds(30)));
    EXPECT_GE(checkpointer.checkpoints(), 1u);
    EXPECT_EQ(pages_in_file(path, store), page_count(store));

    // Once copied, the log starts again at the next write: a second long commit of about the
    // same size is long too, and leaves its checkpoint to the thread as well.
    const auto done = checkpointer.checkpoints();
    long_commit(store);
    ASSERT_TRUE(checkpointer.wait_until_idle(std::chrono::seconds(30)));
    EXPECT_GT(checkpointer.checkpoints(), done);
    EXPECT_EQ(pages_in_file(path, store), page_count(store));
    close_store_pools(store);
}

// A commit that wrote fewer than 1,000 pages but leaves the log at 1,000 frames or more copies the
// log itself, unless it is a playlist write: that one leaves the copy to the thread, and the
// commits after it copy in their commit again.
TEST(WalCheckpointer, APlaylistCommitLeavesALongLogToTheThreadAndOnlyItself) {
    TempFolder folder;
    const auto path = folder / "library.db";
    auto gate = std::make_shared<Gate>();
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const OpenAtEnd opens{gate};
    const Store& store = opened->store;
    auto& checkpointer = checkpointer_of(store);
    // A long commit copied by the thread: the log starts again at the next write.
    long_commit(store);
    ASSERT_TRUE(checkpointer.wait_until_idle(std::chrono::seconds(30)));
    checkpointer.before_each_checkpoint([gate] { gate->pass(); });
    const auto copies = checkpointer.checkpoints();

    // 700 frames: no copy yet. A playlist with a description of some 370 pages then leaves the
    // log past 1,000 frames, and its commit answers while the thread waits at its gate.
    commit_of(store, 700);
    EXPECT_GE(page_count(store), pages_in_file(path, store) + 700) << "in the log alone";
    const std::string description(1'500'000, 'd');
    auto made = create_playlist(store, "Long", description, {}, 1);
    ASSERT_TRUE(made) << made.error().debug();
    ASSERT_TRUE(gate->wait_reached());
    EXPECT_LT(pages_in_file(path, store) + 1'000, page_count(store));
    gate->release();
    ASSERT_TRUE(checkpointer.wait_until_idle(std::chrono::seconds(30)));
    EXPECT_EQ(checkpointer.checkpoints(), copies + 1);
    EXPECT_EQ(pages_in_file(path, store), page_count(store));

    // Two commits of 700 pages after it: the second leaves the log past 1,000 frames and copies
    // it in its own commit, as before the playlist's.
    commit_of(store, 700);
    commit_of(store, 700);
    EXPECT_EQ(pages_in_file(path, store), page_count(store));
    EXPECT_EQ(checkpointer.checkpoints(), copies + 1);
    close_store_pools(store);
}

TEST(WalCheckpointer, OnceTheThreadHasStoppedTheWriterCopiesTheLogInItsCommit) {
    TempFolder folder;
    const auto path = folder / "library.db";
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store& store = opened->store;
    auto& checkpointer = checkpointer_of(store);
    checkpointer.stop();
    EXPECT_FALSE(checkpointer.request());

    long_commit(store);
    EXPECT_EQ(pages_in_file(path, store), page_count(store));
    EXPECT_EQ(checkpointer.checkpoints(), 0u);
    close_store_pools(store);
}

TEST(WalCheckpointer, ClosingTheStoreLeavesEveryCommitInTheDatabaseFileAndNoLog) {
    TempFolder folder;
    const auto path = folder / "library.db";
    {
        auto opened = open_store(path);
        ASSERT_TRUE(opened) << opened.error().debug();
        for (int round = 0; round < 3; ++round)
            long_commit(opened->store);
        // Closed at once, while the thread may still be copying.
        close_store_pools(opened->store);
    }
    EXPECT_FALSE(fs::exists(fs::path(path.string() + "-wal")));
    auto direct = testing::connect(path, sqlite::OpenMode::ReadOnly);
    EXPECT_EQ(testing::one(direct, "SELECT COUNT(*) FROM bulk"), "9000");
    EXPECT_EQ(testing::one(direct, "PRAGMA integrity_check"), "ok");
}

TEST(WalCheckpointer, AProgramKilledWhileTheThreadCopiesTheLogKeepsEveryCommittedPage) {
    // Where the child kills itself after its second long commit has answered: as the thread
    // begins that commit's checkpoint, or once the copy has begun to grow the database file.
    enum class KillAt { CheckpointStart, CopyUnderWay };
    const std::pair<const char*, KillAt> cases[] = {
        {"as the thread starts the checkpoint", KillAt::CheckpointStart},
        {"while the log is copied", KillAt::CopyUnderWay},
    };
    for (const auto& [reason, kill_at] : cases) {
        SCOPED_TRACE(reason);
        TempFolder folder;
        const auto path = folder / "library.db";
        const auto end = zuno::testing::run_in_child([&, kill_at] {
            auto opened = open_store(path);
            if (!opened)
                ::_exit(3);
            const Store& store = opened->store;
            auto& checkpointer = checkpointer_of(store);
            long_commit(store);
            if (!checkpointer.wait_until_idle(std::chrono::seconds(30)))
                ::_exit(5);
            const auto copied = std::filesystem::file_size(path);
            if (kill_at == KillAt::CheckpointStart)
                checkpointer.before_each_checkpoint([] { std::raise(SIGKILL); });
            long_commit(store);
            // The commit has answered: its pages are in the log, the copy on its way.
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (kill_at == KillAt::CopyUnderWay && std::chrono::steady_clock::now() < give_up) {
                if (std::filesystem::file_size(path) > copied)
                    std::raise(SIGKILL);
                std::this_thread::yield();
            }
            checkpointer.wait_until_idle(std::chrono::seconds(30));
            ::_exit(4);  // never killed
        });
        ASSERT_TRUE(end.signaled) << "exit code " << end.exit_code;
        EXPECT_EQ(end.signal, SIGKILL);
        {
            auto direct = testing::connect(path, sqlite::OpenMode::ReadWrite);
            EXPECT_EQ(testing::one(direct, "PRAGMA integrity_check"), "ok");
            EXPECT_EQ(testing::one(direct, "SELECT COUNT(*) FROM bulk"), "6000");
        }
        // The store opens on what the kill left and goes on writing and copying.
        auto opened = open_store(path);
        ASSERT_TRUE(opened) << opened.error().debug();
        long_commit(opened->store);
        ASSERT_TRUE(checkpointer_of(opened->store).wait_until_idle(std::chrono::seconds(30)));
        close_store_pools(opened->store);
        auto direct = testing::connect(path, sqlite::OpenMode::ReadOnly);
        EXPECT_EQ(testing::one(direct, "SELECT COUNT(*) FROM bulk"), "9000");
        EXPECT_EQ(testing::one(direct, "PRAGMA integrity_check"), "ok");
    }
}

}  // namespace
}  // namespace zuno::store
