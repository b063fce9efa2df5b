// A smart playlist's ids, rows and totals from the catalogue index, with the statements behind
// it.
#include "index/current_snapshot.hpp"
#include "index/smart_matches.hpp"
#include "ops/clock.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

std::int64_t smart_clock_reading(const SmartClock& clock) {
    return clock ? clock() : ops::now_unix_ms();
}

// Freezes one reading for the statements. Each function below reads the clock once and uses that
// time for the index and the fallback alike, so a rule relative to now cannot change its cutoff
// halfway through a call.
SmartClock clock_pinned_at(std::int64_t now_ms) {
    return [now_ms] { return now_ms; };
}

}  // namespace

// Tries the index first and falls through to the statements when the rules do not validate, no
// snapshot is current, or the index declines the rules or window. Invalid rules are thus answered
// by the statements, whose result or error the caller gets.
std::expected<std::vector<std::int64_t>, StoreError> smart_playlist_track_ids(
    const Store& store, const domain::SmartRules& rules, std::int64_t offset, std::int64_t count,
    const SmartClock& clock) {
    const std::int64_t now_ms = smart_clock_reading(clock);
    if (domain::validate_rules(rules))
        if (const auto snapshot = index::current_snapshot(store))
            if (auto ids = index::indexed_smart_ids(*snapshot, rules, now_ms, offset, count,
                                                    kSmartIdsWindowMax))
                return std::move(*ids);
    return smart_playlist_track_ids(*store.reader, rules, offset, count, clock_pinned_at(now_ms));
}

// Takes the ids of the window from the index, then reads their rows from the database. Those are
// two separate reads, so the result is kept only if both belong to the same state; the window
// limit is the one for rows, not the one for ids.
std::expected<std::vector<TrackListRow>, StoreError> smart_playlist_rows(
    const Store& store, const domain::SmartRules& rules, std::int64_t offset, std::int64_t count,
    const SmartClock& clock) {
    const std::int64_t now_ms = smart_clock_reading(clock);
    if (domain::validate_rules(rules)) {
        if (const auto snapshot = index::current_snapshot(store)) {
            if (auto ids = index::indexed_smart_ids(*snapshot, rules, now_ms, offset, count,
                                                    kSmartRowsWindowMax)) {
                // With no ids there are no rows to read, so the answer rests on the snapshot alone
                // and needs no second look at the state.
                if (ids->empty())
                    return std::vector<TrackListRow>{};
                // The rows belong to the index's state only when no commit landed meanwhile;
                // else (or when they cannot be read) the statement answers from one state.
                auto rows = track_rows_by_ids(store, *ids);
                // A failed read is not returned as an error here: like a missing row or a changed
                // snapshot, it leads to the statement below. With 50 ids and 49 rows, for
                // instance, the whole window is read again.
                if (rows && rows->size() == ids->size() &&
                    index::current_snapshot(store) == snapshot)
                    return std::move(*rows);
            }
        }
    }
    return smart_playlist_rows(*store.reader, rules, offset, count, clock_pinned_at(now_ms));
}

// The totals come from the snapshot alone, with no rows read afterwards, so the state need not be
// checked again as in `smart_playlist_rows`.
std::expected<SmartTotals, StoreError> smart_playlist_totals(const Store& store,
                                                             const domain::SmartRules& rules,
                                                             const SmartClock& clock) {
    const std::int64_t now_ms = smart_clock_reading(clock);
    if (domain::validate_rules(rules))
        if (const auto snapshot = index::current_snapshot(store))
            if (auto totals = index::indexed_smart_totals(*snapshot, rules, now_ms))
                return *totals;
    return smart_playlist_totals(*store.reader, rules, clock_pinned_at(now_ms));
}

// `count` is an optional, so a count of 0 from the index is still an answer and is returned; only
// an empty optional leads to the statement.
std::expected<std::int64_t, StoreError> smart_playlist_count(const Store& store,
                                                             const domain::SmartRules& rules,
                                                             const SmartClock& clock) {
    const std::int64_t now_ms = smart_clock_reading(clock);
    if (domain::validate_rules(rules))
        if (const auto snapshot = index::current_snapshot(store))
            if (auto count = index::indexed_smart_count(*snapshot, rules, now_ms))
                return *count;
    return smart_playlist_count(*store.reader, rules, clock_pinned_at(now_ms));
}

}  // namespace zuno::store
