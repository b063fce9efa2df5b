/*
 * Folds one track's play events into a single row of totals, through one aggregate query run
 * inside ops::read.
 */
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/track_details.hpp"

namespace zuno::store {

// Without GROUP BY the query gives one row even when no event matches, so an unknown id yields
// zeros and two empty times, not an error. Events of 200000 ms (counted, started at 50) and 5000
// ms (skipped, at 90) give 1, 1, 205000, 50, 50.
std::expected<TrackPlayStats, StoreError> load_track_play_stats(const Store& store,
                                                                std::int64_t id) {
    // From the events themselves, never from the per-track summary kept by triggers.
    static constexpr std::string_view kSql =
        "SELECT CAST(COALESCE(SUM(counted), 0) AS INTEGER),\n"
        " CAST(COALESCE(SUM(skipped), 0) AS INTEGER),\n"
        " CAST(COALESCE(SUM(played_ms), 0) AS INTEGER),\n"
        " MIN(CASE WHEN counted = 1 THEN started_at END),\n"
        " MAX(CASE WHEN counted = 1 THEN started_at END)\n"
        " FROM play_events WHERE track_id = ?1";
    return ops::read(
        store, "DB_HISTORY_READ_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<TrackPlayStats, sqlite::Error> {
            auto row = sqlite::one_row(
                connection, kSql, "the play statistics",
                sqlite::columns<std::int64_t, std::int64_t, std::int64_t,
                                std::optional<std::int64_t>, std::optional<std::int64_t>>(),
                id);
            if (!row)
                return std::unexpected(row.error());
            // Bound by position: the column order of kSql, the type list and this list must change
            // together.
            auto& [plays, skips, played, first, last] = *row;
            return TrackPlayStats{plays, skips, played, first, last};
        });
}

}  // namespace zuno::store
