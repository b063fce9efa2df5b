/*
 * Exercises the layer over SQLite from the bottom up: the engine's features, column reads,
 * transactions, binding by number and by name, row helpers and the statement cache. Apart from the
 * symbol check, each test opens its own in-memory database, so no state passes between tests.
 * Control runs from prepare through bind and step to a column read, and each stage gives back
 * either a value or an error; the tests look at both sides. A statement that is used again has to
 * be reset before it takes new values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include <sqlite3.h>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;

TEST(SqliteBuild, IsRecentEnoughAndHasTheSearchFeatures) {
    // SQLite packs its version as major * 1000000 + minor * 1000 + patch, so 3045000 is 3.45.0.
    EXPECT_GE(sqlite3_libversion_number(), 3045000);
    EXPECT_TRUE(sqlite3_threadsafe());
    auto connection = testing::connect(":memory:");
    // Creating the table is the whole check: FTS5 reads the tokenizer options at this point and
    // refuses one it does not know.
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
    // fread gives 0 at the end of the output, which ends the loop. Each chunk is appended by its
    // length, as the buffer has no terminator.
    while (auto n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    EXPECT_EQ(output.find("sqlite3_"), std::string::npos) << output.substr(0, 2000);
}

TEST(SqliteColumns, ReadOnlyTheirOwnStorageType) {
    auto connection = testing::connect(":memory:");
    // One row holds each storage class at a known index. The last value, 3000000000, lies above
    // the 32-bit maximum of 2147483647.
    auto statement = connection.prepare("SELECT 7, 1.5, 'text', x'00ff', NULL, 3000000000");
    ASSERT_TRUE(statement);
    // Columns can be read only while the statement stands on a row, so the step must report one
    // first.
    ASSERT_TRUE(statement->step().value());
    struct Case {
        const char* reason;
        bool ok;
    };
    // SQLite's own column functions convert silently: read as an integer, 'text' gives 0 and 1.5
    // gives 1. The layer must refuse such reads, or a wrong column type would pass for a plausible
    // value. For the optional read, the outer value says the read worked and the inner one is
    // absent for NULL.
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
        // The inner block matters: the transaction is left without a commit, and its destructor
        // undoes the insert at the closing brace, before the count is read.
        auto transaction = sqlite::Transaction::begin(connection);
        ASSERT_TRUE(transaction);
        testing::exec(connection, "INSERT INTO t VALUES (1)");
    }
    EXPECT_EQ(testing::one(connection, "SELECT count(*) FROM t"), "0");
    {
        // SQLite does not nest BEGIN, so a second begin on this connection also shows that the
        // first transaction really ended.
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
    // typeof turns the fourth value into text, so a bound NULL can be told from a zero or an empty
    // text.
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

TEST(SqliteStatement, BindsByNameOnlyWhenEveryParameterIsNamedOnce) {
    using sqlite::named;
    auto connection = testing::connect(":memory:");
    // A name that occurs twice is one parameter, so :a has number 1 and :b number 2.
    const std::string_view sql = "SELECT :a, :b, :a + 1";
    // Prepares afresh on every call, so no value bound by an earlier case can fill a gap in a
    // later one. Any failure comes back as its message alone, for direct comparison.
    auto bind = [&](auto... params) -> std::expected<std::string, std::string> {
        auto statement = connection.prepare(sql);
        if (!statement)
            return std::unexpected(statement.error().text());
        if (auto bound = statement->bind_named(params...); !bound)
            return std::unexpected(bound.error().message);
        auto row = sqlite::one_row(*statement, "no row",
                                   sqlite::columns<std::int64_t, std::string, std::int64_t>());
        if (!row)
            return std::unexpected(row.error().message);
        const auto& [a, b, a_plus_one] = *row;
        return std::to_string(a) + "|" + b + "|" + std::to_string(a_plus_one);
    };
    const std::int64_t one = 1;
    const std::string text = "x";
    EXPECT_EQ(bind(named("b", text), named("a", one)), "1|x|2")
        << "order does not matter; a name used twice in the SQL takes one value";
    // The gap is reported by number: :b is the second parameter. Without this check SQLite would
    // read an unbound parameter as NULL.
    EXPECT_EQ(bind(named("a", one)).error(), "parameter 2 is left without a value");
    EXPECT_EQ(bind(named("a", one), named("b", text), named("c", one)).error(),
              "the statement has no parameter :c");
    // The repeat is reported even though :b is missing too; the second value must not quietly
    // replace the first.
    EXPECT_EQ(bind(named("a", one), named("a", one)).error(), "parameter :a is given twice");
}

TEST(SqliteStatement, AKeptStatementBindsByNameAfterTheEnginePreparedItAgain) {
    using sqlite::named;
    auto connection = testing::connect(":memory:");
    auto statement = connection.prepare("SELECT :first || :second");
    ASSERT_TRUE(statement);
    const std::string first = "a";
    for (const std::string second : {"b", "c", "d"}) {
        // SQLite refuses new values on a statement that has been stepped and not reset.
        statement->reset();
        ASSERT_TRUE(statement->bind_named(named("first", first), named("second", second)));
        EXPECT_EQ(sqlite::one_value<std::string>(*statement, "no row").value(), first + second);
        // A flag pragma expires every prepared statement: the next step prepares it again.
        ASSERT_TRUE(connection.exec(second == "c" ? "PRAGMA defer_foreign_keys = OFF"
                                                  : "PRAGMA defer_foreign_keys = ON"));
    }
}

TEST(SqliteStatement, AKeptStatementBindsByNameInAnyOrderUseAfterUse) {
    using sqlite::named;
    auto connection = testing::connect(":memory:");
    auto statement = connection.prepare("SELECT :a || '.' || :b || '.' || :c || '.' || :d");
    ASSERT_TRUE(statement);
    const std::string a = "a", b = "b", c = "c", d = "d";
    // Every call shares the one statement, including calls that stop at a bind error with some
    // values already set. The next call must not be affected by them.
    const auto same = [&](auto... params) -> std::expected<std::string, std::string> {
        statement->reset();
        if (auto bound = statement->bind_named(params...); !bound)
            return std::unexpected(bound.error().message);
        auto value = sqlite::one_value<std::string>(*statement, "no row");
        if (!value)
            return std::unexpected(value.error().message);
        return *value;
    };
    // In the SQL's order, backwards, from the middle on, and with one name missing or repeated:
    // each look-up starts where the one before it ended.
    EXPECT_EQ(same(named("a", a), named("b", b), named("c", c), named("d", d)), "a.b.c.d");
    EXPECT_EQ(same(named("d", d), named("c", c), named("b", b), named("a", a)), "a.b.c.d");
    EXPECT_EQ(same(named("c", c), named("d", d), named("a", a), named("b", b)), "a.b.c.d");
    // The values are crossed on purpose: :a takes "d" and :d takes "a", so the result shows that a
    // value follows its name and not its place in the call.
    EXPECT_EQ(same(named("d", a), named("a", d), named("b", c), named("c", b)), "d.c.b.a");
    // :d is the last parameter, so the look-up for :e has to go round from the end before it can
    // say that there is none.
    EXPECT_EQ(same(named("d", d), named("e", d)).error(), "the statement has no parameter :e");
    EXPECT_EQ(same(named("b", b), named("c", c), named("b", b)).error(),
              "parameter :b is given twice");
    // The first call once more, after two failed ones: neither may leave a mark that makes a name
    // look already given.
    EXPECT_EQ(same(named("a", a), named("b", b), named("c", c), named("d", d)), "a.b.c.d");
}

TEST(SqliteRows, CollectOneAndOptionalReads) {
    auto connection = testing::connect(":memory:");
    testing::exec(connection,
                  "CREATE TABLE t (id INTEGER, name TEXT); "
                  "INSERT INTO t VALUES (1, 'a'), (2, NULL), (3, 'c')");
    // Ids 2 and 3 match. The NULL name of id 2 stays in the list as an absent value, so the list
    // keeps one entry per row.
    auto names =
        sqlite::collect_rows(connection, "SELECT name FROM t WHERE id >= ?1 ORDER BY id",
                             sqlite::column<std::optional<std::string>>(0), std::int64_t{2});
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::optional<std::string>>{std::nullopt, "c"}));
    EXPECT_FALSE(sqlite::collect_rows(connection, "SELECT name FROM t ORDER BY id",
                                      sqlite::column<std::string>(0)))
        << "a NULL read as text fails the whole read";

    sqlite::StatementCache statements(connection);
    EXPECT_EQ(sqlite::one_value<std::int64_t>(statements, "SELECT count(*) FROM t", "no row"), 3);
    // The two helpers treat an empty result differently: one_value makes it an error with the
    // caller's message, while optional_row below succeeds with an absent value.
    auto missing = sqlite::one_value<std::int64_t>(statements, "SELECT id FROM t WHERE id = ?1",
                                                   "no such id", std::int64_t{9});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "no such id");
    auto absent = sqlite::optional_row(statements, "SELECT id FROM t WHERE id = ?1",
                                       sqlite::column<std::int64_t>(0), std::int64_t{9});
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->has_value());
    // Three rows match but one is read, so the statement stops before its end. SQLite will not
    // drop a table while a read on it is open, hence the helper has to reset the statement.
    auto first = sqlite::optional_row(statements, "SELECT id FROM t ORDER BY id",
                                      sqlite::column<std::int64_t>(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, std::optional<std::int64_t>(1));
    EXPECT_TRUE(connection.exec("DROP TABLE t"))
        << "a kept statement read for its first row holds no cursor open afterwards";
}

TEST(SqliteStatementCache, ATextGivenFromOnePlaceGetsTheStatementOfWhatItSaysNow) {
    auto connection = testing::connect(":memory:");
    testing::exec(connection, "CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (1), (2), (3)");
    sqlite::StatementCache statements(connection);
    // One buffer holds each text in turn, so every call gives its text from the same place.
    std::array<char, 64> buffer{};
    // Address and length are the same on each call and only the characters differ. A cache that
    // trusted the address would answer "id > 1" with the statement for "id > 0" and give 3 instead
    // of 2. A text must fit the 64 characters of the buffer, as the copy does not check.
    const auto count_where = [&](std::string_view text) {
        std::fill(buffer.begin(), buffer.end(), '\0');
        std::copy(text.begin(), text.end(), buffer.begin());
        return sqlite::one_value<std::int64_t>(
            statements, std::string_view(buffer.data(), text.size()), "no row");
    };
    // Texts come back after others have been used, so the cache must both tell them apart and find
    // the earlier ones again.
    const std::pair<std::string_view, std::int64_t> cases[] = {
        {"SELECT count(*) FROM t WHERE id > 0", 3}, {"SELECT count(*) FROM t WHERE id > 1", 2},
        {"SELECT count(*) FROM t WHERE id > 0", 3}, {"SELECT count(*) FROM t WHERE id > 2", 1},
        {"SELECT count(*) FROM t WHERE id > 1", 2},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(count_where(text), expected) << text;
    // The same text from another place finds the statement kept for it.
    const std::string copy = "SELECT count(*) FROM t WHERE id > 2";
    EXPECT_EQ(sqlite::one_value<std::int64_t>(statements, copy, "no row"), 1);
}

}  // namespace
}  // namespace zuno::store
