// The online cache's statements on a real library.db: which entries a read serves, a second
// write of a key, the purge of expired entries, the trim to a byte budget with its tie rule,
// the size and the clear.
#include <gtest/gtest.h>

#include <string>

#include "zuno/store/online_cache.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store {
namespace {

// Dates in these tests are in milliseconds while lifetimes are in seconds, so a lifetime of 10
// adds 10,000 to a date. A day is 24 * 3,600 * 1,000 = 86,400,000.
constexpr std::int64_t kDay = 86'400'000;

// Entries go in through the store's own functions, and most results are also checked with plain
// SQL on a second connection to the same file, so a wrong statement in the store cannot hide
// itself.
class OnlineCacheStatements : public ::testing::Test {
  protected:
    OnlineCacheStatements() {
        // This creates the file and its schema, so it has to come before the second connection
        // opens the same path.
        auto opened = open_store(folder_.path() / "library.db");
        if (!opened) {
            // A constructor cannot use ASSERT_TRUE, because that macro returns from the function;
            // throwing fails the test before its body runs.
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
    }
    ~OnlineCacheStatements() override {
        sql_.reset();
        close_store_pools(store_);
    }
    void put(const std::string& key, const std::string& blob, std::int64_t at, std::int64_t ttl) {
        // A failed ASSERT here leaves only this helper and the test goes on, so the key in the
        // message tells which write went wrong.
        ASSERT_TRUE(online_cache_put(store_, key, blob, at, ttl).has_value()) << key;
    }
    std::vector<std::string> keys() {
        return sql_->rows("SELECT key FROM online_cache ORDER BY key");
    }

    // Members are destroyed in reverse order, so the folder, declared first, is removed last,
    // after everything that uses the file in it.
    zuno::testing::TempFolder folder_;
    Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
};

TEST_F(OnlineCacheStatements, ServesOnlyFreshEntriesDatedAtMostADayAhead) {
    const std::int64_t now = 1'000'000'000;
    const struct {
        const char* key;
        std::int64_t fetched_at;
        std::int64_t ttl_s;
        bool served;
        const char* why;
    } rows[] = {
        {"fresh", now - 1000, 10, true, "written a second ago, ten seconds of life"},
        {"ends-now", now - 10'000, 10, false, "fetched_at + ttl reaches now exactly: expired"},
        {"zero", now, 0, false, "a lifetime of 0 is never fresh"},
        {"day-ahead", now + kDay, 90'000, true, "exactly one day ahead is still served"},
        {"too-far", now + kDay + 1, 90'000, false, "more than a day ahead is ignored"},
    };
    for (const auto& row : rows) {
        put(row.key, std::string("\x01") + row.key, row.fetched_at, row.ttl_s);
    }
    for (const auto& row : rows) {
        auto got = online_cache_get(store_, row.key, now, kDay);
        // The result has two layers: the outer one says whether the statement ran, the inner one
        // whether an entry is served. A stale entry is therefore a success without a value. For
        // "ends-now", 999,990,000 + 10 * 1,000 is exactly now, which is already too late.
        ASSERT_TRUE(got.has_value()) << row.why;
        EXPECT_EQ(got->has_value(), row.served) << row.why;
        if (row.served) {
            EXPECT_EQ(**got, std::string("\x01") + row.key) << row.why;
        }
    }
}

TEST_F(OnlineCacheStatements, ASecondWriteReplacesTheEntryWholeAndKeepsBytesAsGiven) {
    // The length is given because the text holds a zero byte, where a plain C string would end:
    // three escaped bytes and the seven of " answer" make 10.
    const std::string body("\x01\x00\xff answer", 10);
    put("k", body, 5, 100);
    put("k", std::string("\x00", 1), 7, 200);
    // One row with the new date and lifetime shows that the second write replaced the first
    // instead of adding to it or changing the value alone.
    EXPECT_EQ(sql_->rows("SELECT hex(value), fetched_at, ttl_s FROM online_cache"),
              (std::vector<std::string>{"00|7|200"}));
    put("k", body, 9, 300);
    auto got = online_cache_get(store_, "k", 10, kDay);
    ASSERT_TRUE(got.has_value() && got->has_value());
    EXPECT_EQ(**got, body) << "zero bytes inside the blob survive";
}

TEST_F(OnlineCacheStatements, PurgeRemovesExpiredEntriesAndCountsThem) {
    // The blob is written as two literals because a hex escape takes every hex digit that follows:
    // "\x01a" would be the single byte 0x1A.
    put("expired",
        "\x01"
        "a",
        0, 1);
    put("zero",
        "\x01"
        "b",
        5'000, 0);
    put("fresh",
        "\x01"
        "c",
        5'000, 10);
    // At 5,000 the first entry ended at 0 + 1,000 and the second ends at 5,000 + 0, which counts
    // as expired. The third lives until 15,000.
    auto purged = online_cache_purge(store_, 5'000);
    ASSERT_TRUE(purged.has_value());
    EXPECT_EQ(*purged, 2);
    EXPECT_EQ(keys(), (std::vector<std::string>{"fresh"}));
}

TEST_F(OnlineCacheStatements, TrimKeepsTheNewestWithinTheBudgetTiesBrokenByKey) {
    // Blobs of 10 bytes; "b" and "c" share a date, so "b" comes first in the keeping order.
    put("a", std::string(10, 'x'), 300, 1000);
    // "c" is written before "b", so the order of insertion cannot produce the expected tie by
    // accident.
    put("c", std::string(10, 'x'), 200, 1000);
    put("b", std::string(10, 'x'), 200, 1000);
    put("d", std::string(10, 'x'), 100, 1000);
    auto trimmed = online_cache_trim(store_, 25);
    ASSERT_TRUE(trimmed.has_value());
    EXPECT_EQ(*trimmed, 2) << "a (10) and b (20) fit; c would make 30";
    EXPECT_EQ(keys(), (std::vector<std::string>{"a", "b"}));
    auto again = online_cache_trim(store_, 20);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, 0) << "exactly the budget stays";
}

TEST_F(OnlineCacheStatements, SizeCountsBlobBytesOnlyAndClearDeletesEverything) {
    auto empty = online_cache_size(store_);
    ASSERT_TRUE(empty.has_value());
    // With no rows, the byte sum has to come back as 0, not as a missing value or an error.
    EXPECT_EQ(*empty, (OnlineCacheSize{0, 0}));
    put("a-long-key-that-is-not-counted", std::string(7, 'x'), 1, 1);
    put("b", std::string(3, 'y'), 1, 1);
    auto size = online_cache_size(store_);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, (OnlineCacheSize{2, 10}));
    auto cleared = online_cache_clear(store_);
    ASSERT_TRUE(cleared.has_value());
    EXPECT_EQ(*cleared, 2);
    EXPECT_TRUE(keys().empty());
}

TEST_F(OnlineCacheStatements, FailuresCarryTheCacheCodes) {
    // Without its table each statement of the cache fails, which shows the codes: one for the two
    // reading calls, another for the five that write.
    sql_->exec("DROP TABLE online_cache");
    auto read = online_cache_get(store_, "k", 0, kDay);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(store_error_code(read.error()), "DB_ONLINE_CACHE_READ_FAILED");
    auto size = online_cache_size(store_);
    ASSERT_FALSE(size.has_value());
    EXPECT_EQ(store_error_code(size.error()), "DB_ONLINE_CACHE_READ_FAILED");
    for (auto code : {store_error_code(online_cache_put(store_, "k", "\x01", 0, 1).error()),
                      store_error_code(online_cache_forget(store_, "k").error()),
                      store_error_code(online_cache_purge(store_, 0).error()),
                      store_error_code(online_cache_trim(store_, 1).error()),
                      store_error_code(online_cache_clear(store_).error())}) {
        EXPECT_EQ(code, "DB_ONLINE_CACHE_WRITE_FAILED");
    }
}

}  // namespace
}  // namespace zuno::store
