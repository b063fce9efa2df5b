// The statement fault of a connection: a chosen statement fails for real (interrupted, or a
// COMMIT refused), the transaction around it keeps nothing, and the statements before and after
// run as usual.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"

namespace zuno::store {
namespace {

// An in-memory table with one row and two hooks on its connection. A test writes a statement's
// text to target to make that statement fail, and reads from observed what was run.
struct FaultedConnection {
    FaultedConnection() {
        auto opened = sqlite::Connection::open(":memory:", sqlite::OpenMode::ReadWriteCreate);
        if (!opened)
            throw std::runtime_error(opened.error().text());
        connection.emplace(std::move(*opened));
        if (!connection->exec("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1)"))
            throw std::runtime_error("no table");
        // The hooks hold their own shared pointers, not this object, so the list and the text live
        // as long as the hooks do.
        auto seen = observed;
        auto failing = target;
        // Installed after the table is made, so observed starts with the test's first statement.
        // The match is on the whole text: choosing "SELECT x FROM t" leaves the count in rows()
        // alone.
        connection->observe_statements(
            std::make_shared<const std::function<void(std::string_view)>>(
                [seen](std::string_view sql) { seen->emplace_back(sql); }),
            std::make_shared<const std::function<bool(std::string_view)>>(
                [failing](std::string_view sql) { return sql == *failing; }));
    }
    // A failed read gives -1, which no real count can equal.
    std::int64_t rows() {
        return sqlite::one_value<std::int64_t>(*connection, "SELECT COUNT(*) FROM t", "count")
            .value_or(-1);
    }
    std::shared_ptr<std::vector<std::string>> observed =
        std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::string> target = std::make_shared<std::string>();
    // Optional because opening can fail, and the constructor body has to check that before there
    // is a connection to keep.
    std::optional<sqlite::Connection> connection;
};

TEST(StatementFault, TheChosenStatementFailsAndTheOthersRun) {
    FaultedConnection db;
    *db.target = "SELECT x FROM t";
    auto read =
        sqlite::collect_rows(*db.connection, "SELECT x FROM t", sqlite::column<std::int64_t>(0));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code, SQLITE_INTERRUPT);
    EXPECT_EQ(db.rows(), 1) << "another statement runs";
    EXPECT_EQ(db.observed->front(), "SELECT x FROM t") << "the observer still sees it";
    *db.target = "";
    EXPECT_TRUE(
        sqlite::collect_rows(*db.connection, "SELECT x FROM t", sqlite::column<std::int64_t>(0)))
        << "fails only while chosen";
}

TEST(StatementFault, AFailedWriteOrCommitKeepsNothingOfTheTransaction) {
    for (const std::string failing : {"INSERT INTO t VALUES (3)", "COMMIT"}) {
        // A new database for each case, so both start from one row.
        FaultedConnection db;
        *db.target = failing;
        {
            auto transaction = sqlite::Transaction::begin(*db.connection);
            ASSERT_TRUE(transaction);
            // This write succeeds before the failure, so the count of 1 further down shows that
            // earlier work is undone too.
            ASSERT_TRUE(db.connection->run("INSERT INTO t VALUES (2)"));
            auto third = db.connection->run("INSERT INTO t VALUES (3)");
            if (failing == "COMMIT") {
                ASSERT_TRUE(third);
                auto committed = transaction->commit();
                ASSERT_FALSE(committed);
                // SQLite's extended code for a commit that its commit hook turned down.
                EXPECT_EQ(committed.error().extended, SQLITE_CONSTRAINT_COMMITHOOK);
            } else {
                ASSERT_FALSE(third);
                EXPECT_EQ(third.error().code, SQLITE_INTERRUPT);
            }
        }
        // SQLite may already have ended the transaction itself after the failure, so leaving the
        // block must work in that state too.
        EXPECT_FALSE(db.connection->in_transaction()) << failing;
        EXPECT_EQ(db.rows(), 1) << failing << ": the whole transaction is gone";
        *db.target = "";
        ASSERT_TRUE(db.connection->run("INSERT INTO t VALUES (4)"));
        EXPECT_EQ(db.rows(), 2) << "the connection works on";
    }
}

}  // namespace
}  // namespace zuno::store
