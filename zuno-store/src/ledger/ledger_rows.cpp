/*
 * Reads the ledger's rows for an export, narrowed by a status filter and in a repeatable order.
 * The filter picks a fixed SQL condition, the statement is built around it, and each row it
 * returns is turned into a `LedgerRow`.
 */
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/ledger.hpp"

namespace zuno::store {

namespace {

using Row = std::expected<LedgerRow, sqlite::Error>;

Row ledger_row_of(const sqlite::Statement& row) {
    // Types, names and the SELECT's columns agree by position only, so a column added to one must
    // be added at the same place in the others.
    auto values =
        sqlite::columns<std::string, std::string, std::optional<std::string>,
                        std::optional<std::string>, std::optional<std::string>,
                        std::optional<std::string>, std::optional<std::int32_t>,
                        std::optional<std::int64_t>, std::int64_t, std::int64_t, std::string>()(
            row);
    if (!values)
        return std::unexpected(values.error());
    auto& [key, path, title, artists, album, album_artist, year, duration, first, last, status] =
        *values;
    return LedgerRow{std::move(key),
                     std::move(path),
                     std::move(title),
                     std::move(artists),
                     std::move(album),
                     std::move(album_artist),
                     year,
                     duration,
                     first,
                     last,
                     std::move(status)};
}

std::string_view condition_of(domain::LedgerExportFilter filter) {
    switch (filter) {
        case domain::LedgerExportFilter::Present:
            return "status = 'present'";
        case domain::LedgerExportFilter::Missing:
            // Takes in 'forgotten' rows as well as 'missing' ones.
            return "status <> 'present'";
        case domain::LedgerExportFilter::All:
            break;
    }
    // True for every row, so the WHERE clause stays valid without a filter.
    return "1";
}

}  // namespace

std::expected<std::vector<LedgerRow>, StoreError> read_ledger_rows(
    const Store& store, domain::LedgerExportFilter filter) {
    // Rows without an artist, album or title sort as empty text, ahead of the named ones;
    // `file_key`, unique in the ledger, settles the remaining ties.
    const std::string sql =
        "SELECT file_key, last_path, title, artists, album, album_artist, year, duration_ms,\n"
        " first_seen_at, last_seen_at, status\n"
        " FROM library_ledger WHERE " +
        std::string(condition_of(filter)) +
        "\n ORDER BY COALESCE(artists, '') COLLATE NOCASE, COALESCE(album, '') COLLATE NOCASE,\n"
        "  COALESCE(title, '') COLLATE NOCASE, file_key";
    return ops::read(store, "DB_LEDGER_READ_FAILED", [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(connection, sql, ledger_row_of);
    });
}

}  // namespace zuno::store
