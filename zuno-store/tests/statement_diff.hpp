/*
 * Reads the answer of each statement into memory as rows of type and text pairs, then walks the
 * two lists side by side. The expected statement is run to its end before the other one starts. A
 * statement that cannot be prepared or stepped leaves as an exception, not as a reported
 * difference. Since rows are paired by position, both texts need an ORDER BY whenever SQLite could
 * choose the order.
 */
#pragma once
// Differential checks of two statement texts: both run on one connection with the same binds,
// and every row and column must agree in order, storage type and value. The answer is empty
// when they agree, else a description of the first difference.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::testing {

using SqlBind = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

struct SqlValue {
    // NULL keeps this type with no bytes, which sets it apart from an empty text.
    int type = SQLITE_NULL;
    std::string bytes;  // the value as SQLite renders it as text (blobs byte for byte)
    // Both members count: integer 2 and text 2 have the same bytes and still differ.
    bool operator==(const SqlValue&) const = default;
};

inline std::string describe(const SqlValue& value) {
    // Indexed by SQLite's type codes, which run from 1 for integer to 5 for null; no type has code
    // 0.
    static const char* const kTypes[] = {"?", "integer", "real", "text", "blob", "null"};
    if (value.type == SQLITE_NULL)
        return "null";
    return std::string(kTypes[value.type]) + " " + value.bytes;
}

// Every row of `sql` with `binds` on ?1, ?2, …, each column as its type and value; a statement
// that fails is thrown.
inline std::vector<std::vector<SqlValue>> typed_rows(sqlite::Connection& connection,
                                                     const std::string& sql,
                                                     const std::vector<SqlBind>& binds) {
    sqlite3* db = connection.handle();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    for (std::size_t i = 0; i < binds.size(); ++i) {
        // SQLite numbers parameters from 1, so binds[0] goes to ?1.
        const int index = static_cast<int>(i) + 1;
        // Picks the bind call by the type held in the variant. SQLITE_TRANSIENT makes SQLite take
        // its own copy of a text.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    sqlite3_bind_null(statement, index);
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    sqlite3_bind_int64(statement, index, value);
                else if constexpr (std::is_same_v<T, double>)
                    sqlite3_bind_double(statement, index, value);
                else
                    sqlite3_bind_text(statement, index, value.data(),
                                      static_cast<int>(value.size()), SQLITE_TRANSIENT);
            },
            binds[i]);
    }
    std::vector<std::vector<SqlValue>> out;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<SqlValue> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            SqlValue value;
            // The type must be read before the value: asking for a number as text may convert the
            // column, and SQLite leaves its type undefined after that.
            value.type = sqlite3_column_type(statement, c);
            if (value.type == SQLITE_BLOB) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
                // Copied by length, so zero bytes inside a blob are kept.
                value.bytes.assign(bytes,
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
            } else if (value.type != SQLITE_NULL) {
                value.bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            }
            row.push_back(std::move(value));
        }
        out.push_back(std::move(row));
    }
    // Finalized before the check, so a failed step does not leak the statement. sqlite3_finalize
    // reports the step's error again, so the message below still fits.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    return out;
}

inline std::string compare_statements(sqlite::Connection& connection, const std::string& expected,
                                      const std::string& actual,
                                      const std::vector<SqlBind>& binds = {}) {
    const auto want = typed_rows(connection, expected, binds);
    const auto got = typed_rows(connection, actual, binds);
    // Shared rows are compared before the counts, so a differing value is named first. Rows 2, 3
    // against 2 agree on row 0 and then give "2 rows expected, 1 given".
    for (std::size_t r = 0; r < std::min(want.size(), got.size()); ++r) {
        // Equal widths are settled first, as the loop below uses one column index for both rows.
        if (want[r].size() != got[r].size())
            return "row " + std::to_string(r) + ": " + std::to_string(want[r].size()) +
                   " columns expected, " + std::to_string(got[r].size()) + " given";
        for (std::size_t c = 0; c < want[r].size(); ++c) {
            if (want[r][c] != got[r][c])
                return "row " + std::to_string(r) + ", column " + std::to_string(c) + ": " +
                       describe(want[r][c]) + " expected, " + describe(got[r][c]) + " given";
        }
    }
    if (want.size() != got.size())
        return std::to_string(want.size()) + " rows expected, " + std::to_string(got.size()) +
               " given";
    return {};
}

}  // namespace zuno::store::testing
