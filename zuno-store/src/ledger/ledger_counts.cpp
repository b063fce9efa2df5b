/*
 * Counts the ledger's rows by status in one scan, inside a single read operation, so the total and
 * the three parts come from the same statement.
 */
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/ledger.hpp"

namespace zuno::store {

std::expected<LedgerCounts, StoreError> read_ledger_counts(const Store& store) {
    // A comparison is 1 or 0 in SQLite, so each SUM counts its matches. Over an empty table SUM
    // gives NULL, which COALESCE makes 0.
    static constexpr std::string_view kSql =
        "SELECT COUNT(*), COALESCE(SUM(status = 'present'), 0),"
        " COALESCE(SUM(status = 'missing'), 0), COALESCE(SUM(status = 'forgotten'), 0)"
        " FROM library_ledger";
    return ops::read(store, "DB_LEDGER_READ_FAILED", [&](sqlite::Connection& connection) {
        return sqlite::one_row(
            connection, kSql, "no ledger counts row",
            [](const sqlite::Statement& row) -> std::expected<LedgerCounts, sqlite::Error> {
                auto values =
                    sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::int64_t>()(row);
                if (!values) {
                    return std::unexpected(values.error());
                }
                // Matched by position: the order must stay that of the SELECT.
                auto [total, present, missing, forgotten] = *values;
                return LedgerCounts{total, present, missing, forgotten};
            });
    });
}

}  // namespace zuno::store
