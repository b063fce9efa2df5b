#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include <sqlite3.h>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;

TEST(SqliteBuild, IsRecentEnoughAndHasTheSearchFeatures) {
    EXPECT_GE(sqlite3_libversion_number(), 3045000);
    EXPECT_TRUE(sqlite3_threadsafe());
    auto connection = testing::connect(":memory:");
    EXPECT_TRUE(connection.exec(
        "CREATE VIRTUAL TABLE t USING fts5 (x, tokenize = 'trigram remove_diacritics 1')"))
        << "the trigram tokenizer with the diacritics option needs 3.45";
    EXPECT_EQ(testing::one(connection, "SELECT count(*) FROM json_each('[1,2,3]')"), "3");
}

TEST(SqliteBuild, ExportsNoEngineSymbolFromTheProgram) {
    // Another copy of the engine (the system's) may be loaded into the same process.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        ::popen("nm -D --defined-only /proc/self/exe 2>&1", "r"), ::pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 4096> buffer{};
    while (auto n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    EXPECT_EQ(output.find("sqlite3_"), std::string::npos) << output.substr(0, 2000);
}

TEST(SqliteColumns, ReadOnlyTheirOwnStorageType) {
    auto connection = testing::connect(":memory:");
    auto statement = connection.prepare("SELECT 7, 1.5, 'text', x'00ff', NULL, 3000000000");
    ASSERT_TRUE(statement);
    ASSERT_TRUE(statement->step().value());
    struct Case {
        const char* reason;
        bool ok;
    };
    const Case cases[] = {
        {"an INTEGER reads as an integer", statement->int64_at(0).has_value()},
        {"an INTEGER is not read as text", !statement->text_at(0).has_value()},
        {"an INTEGER is not read as a real", !statement->double_at(0).has_value()},
        {"a REAL reads as a real", statement->double_at(1).has_value()},
        {"a REAL is not truncated into an integer", !statement->int64_at(1).has_value()},
        {"TEXT reads as text", statement->text_at(2).has_value()},
        {"TEXT is not parsed as a number", !statement->int64_at(2).has_value()},
        {"a BLOB reads as bytes", statement->blob_at(3).has_value()},
        {"a BLOB is not read as text", !statement->text_at(3).has_value()},
        {"NULL is not a required integer", !statement->int64_at(4).has_value()},
        {"NULL is an absent optional", statement->optional_int64_at(4).has_value() &&
                                           !statement->optional_int64_at(4)->has_value()},
        {"a value beyond 32 bits fails a 32-bit read instead of wrapping",
         !statement->int32_at(5).has_value()},
        {"the same value reads as 64 bits", statement->int64_at(5).value_or(0) == 3000000000},
        {"a column past the end is an error", !statement->int64_at(6).has_value()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.ok) << c.reason;
    EXPECT_EQ(statement->int64_at(2).error().code, SQLITE_MISMATCH);
}

TEST(SqliteTransaction, RollsBackUnlessCommitted) {
    auto connection = testing::connect(":memory:");
    testing::exec(connection, "CREATE TABLE t (x INTEGER)");
    {
        auto transaction = sqlite::Transaction::begin(connection);
        ASSERT_TRUE(transaction);
        testing::exec(connection, "INSERT INTO t VALUES (1)");
    }
    EXPECT_EQ(testing::one(connection, "SELECT count(*) FROM t"), "0");
    {
        auto transaction = sqlite::Transaction::begin(connection);
        ASSERT_TRUE(transaction);
        testing::exec(connection, "INSERT INTO t VALUES (2)");
        ASSERT_TRUE(transaction->commit());
    }
    EXPECT_EQ(testing::one(connection, "SELECT x FROM t"), "2");
    EXPECT_FALSE(connection.in_transaction());
}

TEST(SqliteStatement, BindsByNumberIncludingAbsentValues) {
    auto connection = testing::connect(":memory:");
    auto statement = connection.prepare("SELECT ?1, ?2, ?3, typeof(?4)");
    ASSERT_TRUE(statement);
    std::optional<std::int64_t> none;
    ASSERT_TRUE(statement->bind_all(std::int64_t{5}, "five", 5.5, none));
    ASSERT_TRUE(statement->step().value());
    EXPECT_EQ(statement->int64_at(0).value(), 5);
    EXPECT_EQ(statement->text_at(1).value(), "five");
    EXPECT_EQ(statement->double_at(2).value(), 5.5);
    EXPECT_EQ(statement->text_at(3).value(), "null");
}

}  // namespace
}  // namespace zuno::store
