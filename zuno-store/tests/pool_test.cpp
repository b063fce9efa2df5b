/*
 * Drives the store's reader, side reader and writer pools on a real database file, with leases
 * held on purpose so that other callers must wait, time out or be refused. A second caller runs on
 * its own thread, and the test waits until the pool's queue shows it before giving a connection
 * back, since otherwise the result would hang on thread timing. Closing is checked as an order:
 * readers first, then the writer once its running lease is back. Limits on age and slow waits are
 * tried on stores opened with their own options.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"
#include "zuno/store/settings_rows.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::store {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// Gives each test its own folder, database file and open store, so that leases and closed pools do
// not carry over.
class Pools : public ::testing::Test {
  protected:
    // Returns void for the sake of ASSERT_TRUE. SetUp calls it, and gtest skips the test body
    // after a fatal failure there.
    void open(PoolLimits limits) {
        OpenOptions options;
        options.limits = limits;
        auto opened = open_store(folder_ / "library.db", options);
        ASSERT_TRUE(opened) << opened.error().debug();
        store_ = opened->store;
    }
    void SetUp() override {
        PoolLimits limits;
        // Bounds both sides: a caller meant to time out does so after 200 ms, and a caller meant
        // to be served must get its connection within that time.
        limits.acquire_timeout = 200ms;
        open(limits);
    }
    // Some tests have closed the pools already, so closing has to stand a second call.
    void TearDown() override { close_store_pools(store_); }

    // Declared before the store, hence destroyed after it.
    TempFolder folder_;
    Store store_;
};

SettingsUpsert volume(const char* json) {
    return SettingsUpsert{"volume", json};
}

// Waits until `n` callers stand in the pool's queue; false after 5 s.
bool queue_reaches(const ConnectionPool& pool, std::size_t n) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    // Counts at least `n`, so a longer queue also passes. The loop yields instead of sleeping
    // because a caller may stand in line for no more than 200 ms here.
    while (pool.waiting_callers() < n) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST_F(Pools, AHeldWriterMakesTheNextWriterTimeOutWhileFourReadersProceed) {
    auto held = store_.writer->acquire();
    ASSERT_TRUE(held);
    auto transaction = sqlite::Transaction::begin(**held, sqlite::Transaction::Kind::Immediate);
    ASSERT_TRUE(transaction);

    // Lives outside the task because the span refers to it; the future declared after it is waited
    // for first.
    auto upsert = volume("0.5");
    auto write = std::async(std::launch::async,
                            [&] { return write_settings_row(store_, std::span(&upsert, 1), {}); });
    // The four leases are held side by side, so no reader can pass by reusing another's
    // connection.
    std::vector<std::expected<ConnectionPool::Lease, PoolError>> readers;
    for (int i = 0; i < 4; ++i)
        readers.push_back(store_.reader->acquire());
    for (auto& reader : readers) {
        ASSERT_TRUE(reader);
        EXPECT_EQ(testing::one(**reader, "SELECT count(*) FROM settings"), "0");
    }

    auto result = write.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), StoreErrorKind::Failed);
    EXPECT_EQ(result.error().code(), "DB_SET_SETTING_FAILED");
    ASSERT_TRUE(result.error().source());
    // The text shows that the write gave up waiting for the pool's one writer connection and did
    // not run into SQLite's own lock.
    EXPECT_NE(result.error().source()->text().find("timed out"), std::string::npos)
        << result.error().source()->text();
}

TEST_F(Pools, AFifthReaderWaitsForTheFirstToComeBack) {
    // The optional makes a lease releasable: reset() on the first element destroys it and frees
    // its connection.
    std::vector<std::optional<std::expected<ConnectionPool::Lease, PoolError>>> readers(4);
    for (auto& reader : readers) {
        reader.emplace(store_.reader->acquire());
        ASSERT_TRUE(*reader);
    }
    std::atomic<bool> served{false};
    auto fifth = std::async(std::launch::async, [&] {
        auto lease = store_.reader->acquire();
        served = true;
        return lease.has_value();
    });
    // Without this wait the next check could pass merely because the thread had not started.
    ASSERT_TRUE(queue_reaches(*store_.reader, 1));
    EXPECT_FALSE(served) << "all four connections are lent";
    readers.front().reset();
    EXPECT_TRUE(fifth.get());
    // The fifth caller was given a returned connection, not a newly opened one.
    EXPECT_LE(store_.reader->open_connections(), 4u);
}

TEST_F(Pools, ATryGivesAFreeConnectionAndRefusesAtOnceWhenNoneIsFree) {
    auto& pool = *store_.side_reader;
    std::vector<ConnectionPool::Lease> held;
    for (std::size_t i = 0; i < pool.max_connections(); ++i) {
        auto lease = pool.try_acquire();
        ASSERT_TRUE(lease) << "connection " << i << ": " << lease.error().message;
        held.push_back(std::move(*lease));
    }
    const auto started = std::chrono::steady_clock::now();
    auto refused = pool.try_acquire();
    ASSERT_FALSE(refused);
    // The kind is the same as after a real wait, so callers tell the two apart by time and not by
    // the error.
    EXPECT_EQ(refused.error().kind, PoolError::Kind::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 200ms) << "no wait for the time-out";

    // A connection given back goes to the caller standing in line.
    auto waiting = std::async(std::launch::async, [&] { return pool.acquire().has_value(); });
    ASSERT_TRUE(queue_reaches(pool, 1));
    held.pop_back();
    EXPECT_TRUE(waiting.get());
    // Needs a second lease in the vector, so the pool must lend at least two connections.
    held.pop_back();
    EXPECT_TRUE(pool.try_acquire()) << "a connection came back";
    EXPECT_EQ(store_.reader->waiting_callers(), 0u) << "the main read pool was never asked";
}

TEST_F(Pools, WaitingCallersAreServedInTheOrderTheyAsked) {
    auto held = std::make_optional(store_.writer->acquire());
    ASSERT_TRUE(*held);
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread> callers;
    for (int i = 0; i < 3; ++i) {
        callers.emplace_back([&, i] {
            auto lease = store_.writer->acquire();
            // Taken after the lease and therefore released before it: the number is recorded while
            // the only writer connection is still held, so the next caller cannot overtake it.
            std::lock_guard lock(mutex);
            if (lease)
                order.push_back(i);
        });
        // Each caller is started once the one before it stands in line, which fixes the order of
        // asking. A fatal check here would leave threads unjoined, and destroying those ends the
        // program.
        EXPECT_TRUE(queue_reaches(*store_.writer, static_cast<std::size_t>(i) + 1))
            << "caller " << i << " lines up behind the others";
    }
    held.reset();
    for (auto& caller : callers)
        caller.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(Pools, AfterCloseEveryOperationFailsWithItsOwnCode) {
    close_store_pools(store_);
    auto read = read_settings_row(store_, "general");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code(), "DB_GET_SETTING_FAILED");
    // The cause names the closed pool, while the code stays that of the operation.
    EXPECT_NE(read.error().source()->text().find("closed"), std::string::npos);
    auto upsert = volume("1");
    auto write = write_settings_row(store_, std::span(&upsert, 1), {});
    ASSERT_FALSE(write);
    EXPECT_EQ(write.error().code(), "DB_SET_SETTING_FAILED");
    EXPECT_NE(write.error().source()->text().find("closed"), std::string::npos);
    EXPECT_EQ(store_.reader->open_connections(), 0u);
    EXPECT_EQ(store_.writer->open_connections(), 0u);
}

TEST_F(Pools, ARunningWriteFinishesBeforeTheWriterIsClosedAndNoReadStartsMeanwhile) {
    std::promise<void> began;
    std::promise<void> finish;
    auto writer = std::async(std::launch::async, [&] {
        auto lease = store_.writer->acquire();
        // Destroyed before the lease, so the transaction ends while its connection is still held.
        auto transaction =
            sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Immediate);
        (void)(*lease)->run(
            R"sql(INSERT INTO settings ("group", json, updated_at) VALUES ('late', '{}', 1))sql");
        // Signalled after the insert, so closing begins with a write that is not yet committed.
        began.set_value();
        finish.get_future().wait();
        return transaction->commit().has_value();
    });
    began.get_future().wait();
    std::atomic<bool> closed{false};
    auto closer = std::async(std::launch::async, [&] {
        close_store_pools(store_);
        closed = true;
    });
    while (!store_.reader->is_closed())
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(store_.reader->acquire()) << "the readers are closed first";
    // The closer must be seen waiting before the flag is read; otherwise `closed` could be false
    // just because closing had not come that far.
    EXPECT_TRUE(zuno::testing::eventually([&] { return store_.writer->waiting_closers() == 1; }))
        << "the writer waits for its running transaction";
    EXPECT_FALSE(closed);
    finish.set_value();
    EXPECT_TRUE(writer.get());
    closer.get();
    EXPECT_TRUE(closed);

    // The store is closed by now, so a connection of its own looks for the committed row.
    auto check = testing::connect(folder_ / "library.db", sqlite::OpenMode::ReadOnly);
    EXPECT_EQ(testing::one(check, R"sql(SELECT count(*) FROM settings WHERE "group" = 'late')sql"),
              "1");
}

TEST(PoolLimitsTest, IdleAndLifetimeLimitsReplaceOldConnections) {
    struct Case {
        const char* reason;
        std::chrono::milliseconds idle;
        std::chrono::milliseconds lifetime;
        bool replaced;
    };
    // Set against the 60 ms pause below: a limit of 20 ms has run out by then, one of 10 s has
    // not.
    const Case cases[] = {
        {"a connection used again soon is kept", 10s, 10s, false},
        {"an idle connection past its idle limit is replaced", 20ms, 10s, true},
        {"a connection past its lifetime is replaced", 10s, 20ms, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TempFolder folder;
        OpenOptions options;
        options.limits.idle_timeout = c.idle;
        options.limits.max_lifetime = c.lifetime;
        auto opened = open_store(folder / "library.db", options);
        ASSERT_TRUE(opened);
        {
            // A temporary table lives only as long as its connection.
            auto lease = opened->store.writer->acquire();
            ASSERT_TRUE(lease);
            testing::exec(**lease, "CREATE TEMP TABLE marker (x INTEGER)");
        }
        std::this_thread::sleep_for(60ms);
        auto lease = opened->store.writer->acquire();
        ASSERT_TRUE(lease);
        // A count of 0 means that a new connection was opened, as the marker went away with the
        // old one.
        EXPECT_EQ(
            testing::one(**lease, "SELECT count(*) FROM temp.sqlite_master WHERE name = 'marker'"),
            c.replaced ? "0" : "1");
    }
}

TEST(PoolLimitsTest, ALongWaitIsLoggedAsAWarning) {
    TempFolder folder;
    OpenOptions options;
    options.limits.slow_acquire_warning = 20ms;
    auto opened = open_store(folder / "library.db", options);
    ASSERT_TRUE(opened);
    // Set up after the store is opened, so messages from opening it are not recorded.
    zuno::testing::ScopedRecordingSink sink;
    auto held = std::make_optional(opened->store.writer->acquire());
    auto waiter =
        std::async(std::launch::async, [&] { return opened->store.writer->acquire().has_value(); });
    EXPECT_TRUE(
        zuno::testing::eventually([&] { return opened->store.writer->waiting_callers() == 1; }));
    // Held past the warning's 20 ms while the waiter stands in line.
    std::this_thread::sleep_for(60ms);
    held.reset();
    EXPECT_TRUE(waiter.get());
    EXPECT_TRUE(sink->has_message("Slow database connection acquire"));
}

TEST(PoolBuild, APathThatCannotBeOpenedFailsBeforeAnyQuery) {
    TempFolder folder;
    // SQLite can create a missing file but not a missing folder, so the open itself fails.
    auto path = folder / "missing-folder" / "library.db";
    auto opened = open_store(path, {});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind(), StoreErrorKind::Open);
    EXPECT_EQ(opened.error().display(), "could not open the database at '" + path.string() + "'");
}

}  // namespace
}  // namespace zuno::store
