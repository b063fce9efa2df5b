/*
 * Lists the years of the library with their track, album and duration totals, newest first. The
 * current snapshot answers when there is one; otherwise the query runs through ops::read.
 */
#include "zuno/store/years_list.hpp"

#include "catalog/whole_list_reads.hpp"
#include "index/current_snapshot.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/row_columns.hpp"

namespace zuno::store {
namespace {

// Tracks without a positive year, missing tracks and those on an offline root are left out, so a
// year with no other tracks has no row. COUNT(DISTINCT) skips NULL album ids, and COALESCE turns
// an all-NULL duration sum into 0.
constexpr std::string_view kListYearsSql =
    "SELECT t.year AS year, COUNT(t.id) AS track_count,\n"
    " COUNT(DISTINCT t.album_id) AS album_count,\n"
    " COALESCE(SUM(t.duration_ms), 0) AS duration_ms\n"
    " FROM tracks t\n"
    " WHERE t.year IS NOT NULL AND t.year > 0 AND t.missing_since IS NULL AND t.root_offline = 0\n"
    " GROUP BY t.year\n"
    " ORDER BY t.year DESC";

// These names must stay equal to the AS aliases in the query above.
const std::array<tracks::RowColumn<YearRow>, 4> kYearRowColumns = {
    tracks::column<&YearRow::year>("year"),
    tracks::column<&YearRow::track_count>("track_count"),
    tracks::column<&YearRow::album_count>("album_count"),
    tracks::column<&YearRow::duration_ms>("duration_ms"),
};

}  // namespace

namespace catalog {

std::expected<std::vector<YearRow>, sqlite::Error> read_years(sqlite::Connection& connection) {
    auto statement = connection.prepare(kListYearsSql);
    if (!statement)
        return std::unexpected(statement.error());
    // Built once from the prepared statement, then reused for each row while the statement is
    // stepped.
    auto decoder = tracks::RowDecoder<YearRow, 4>::of(*statement, kYearRowColumns);
    if (!decoder)
        return std::unexpected(decoder.error());
    return sqlite::collect_rows(*statement,
                                [&](const sqlite::Statement& row) { return decoder->decode(row); });
}

}  // namespace catalog

std::expected<std::vector<YearRow>, StoreError> list_years(const Store& store) {
    if (const auto snapshot = index::current_snapshot(store))
        return snapshot->years;
    return ops::read(store, "DB_LIST_YEARS_FAILED", &catalog::read_years);
}

}  // namespace zuno::store
