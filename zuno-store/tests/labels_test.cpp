/*
 * Runs the label name test directly on a leased writer connection while a write transaction is
 * open on it. Three labels are inserted before the transaction begins and a fourth inside it, so
 * the table of cases meets both earlier rows and an uncommitted one. A second database without a
 * labels table then shows how a failing statement is reported.
 */
#include <gtest/gtest.h>

#include "collections/label_name_taken.hpp"
#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

// The name test runs on the connection of the write transaction: it sees the transaction's own
// uncommitted insert, so a name taken earlier in the same transaction is taken.
TEST(LabelNameTaken, AnotherLabelWithTheNameIsFoundIgnoringAsciiCaseOnly) {
    testing::TempFolder folder;
    auto opened = open_store(folder / "library.db", {});
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store store = opened->store;
    auto lease = store.writer->acquire();
    ASSERT_TRUE(lease);
    sqlite::Connection& connection = **lease;
    testing::exec(connection,
                  "INSERT INTO labels (id, name, color, created_at) VALUES "
                  "(1, 'Chill', 'blue', 0), (2, 'Road Trip', 'red', 0), "
                  "(3, 'Café', 'teal', 0)");
    // The transaction is declared after the lease and so is destroyed before it, while the
    // connection is still held. Nothing commits it, so label 4 stays uncommitted for the whole
    // table.
    auto transaction = sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
    ASSERT_TRUE(transaction);
    testing::exec(
        connection,
        "INSERT INTO labels (id, name, color, created_at) VALUES (4, 'Fresh', 'pink', 0)");

    struct Case {
        const char* reason;
        const char* name;
        std::optional<std::int64_t> exclude;
        bool taken;
    };
    const Case cases[] = {
        {"the same name", "Chill", std::nullopt, true},
        {"ASCII letters compare without case", "cHILL", std::nullopt, true},
        {"a label never collides with itself", "chill", 1, false},
        {"excluding another label still finds this one", "chill", 2, true},
        {"inner spaces count", "RoadTrip", std::nullopt, false},
        {"names are compared whole: the caller trims", "Chill ", std::nullopt, false},
        {"case is folded for ASCII only", "CAFÉ", std::nullopt, false},
        {"the ASCII part of a non-ASCII name folds", "cAFé", std::nullopt, true},
        {"a free name", "Jazz", std::nullopt, false},
        {"quotes are data, not SQL", "Chill' OR '1'='1", std::nullopt, false},
        {"the transaction's own insert is seen", "FRESH", std::nullopt, true},
    };
    // Each case asks on the connection that inserted label 4; "FRESH" matches 'Fresh' there by
    // ASCII folding.
    for (const auto& c : cases) {
        auto taken = label_name_taken(connection, c.name, c.exclude);
        ASSERT_TRUE(taken) << c.reason << ": " << taken.error().text();
        EXPECT_EQ(*taken, c.taken) << c.reason;
    }

    // A connection without the table: the failure comes back for the caller to code.
    auto bare = testing::connect(folder / "bare.db");
    // This checks that the result holds no value, not that the answer is false: a successful "not
    // taken" would convert to true and fail the expectation.
    EXPECT_FALSE(label_name_taken(bare, "Chill", std::nullopt));
}

}  // namespace
}  // namespace zuno::store
