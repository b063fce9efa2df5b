#pragma once
// The listening history read newest first a page at a time, and forgotten play by play or all
// at once. Blocking calls. The statistics in `track_play_stats` follow every removal through the
// schema's triggers; nothing here writes them.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zuno/domain/history.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// One page request as the store runs it. `filtered` picks the statements that carry the bounds
// and the pattern; without it they are not bound at all.
struct HistoryWindow {
    std::optional<domain::HistoryCursorDto> after;
    bool filtered = false;
    std::int64_t since_ms = 0;        // inclusive; the smallest i64 for no bound
    std::int64_t until_ms = 0;        // exclusive; the largest i64 for no bound
    std::optional<std::string> like;  // a LIKE pattern for "ESCAPE '\'", or no text filter
    std::int64_t limit = 1;           // clamped into 1..500
};

// At most `limit` plays of present tracks (not missing, root online), newest first, the id
// breaking ties, strictly below `after` when given. One fixed statement per (cursor, filtered)
// pair, walking `idx_play_events_started`. "DB_HISTORY_READ_FAILED".
std::expected<std::vector<domain::HistoryEventDto>, StoreError> read_history_window(
    const Store& store, const HistoryWindow& window);

// From this many ids on, the removal drops the statistics delete trigger for its transaction and
// lets each track's statistics follow once; below it, the trigger runs for each play, which costs
// less than changing the schema (every connection reads it again afterwards).
inline constexpr std::size_t kStatsOncePerTrackFrom = 256;

// Deletes the plays of `event_ids` (repeats and ids naming no play count nothing) in one
// transaction on the writer, by one statement in id order, and gives how many rows it deleted
// (the triggers' own changes not counted). The statistics end as the delete trigger leaves them
// play by play (see `kStatsOncePerTrackFrom`). A failure leaves every play in place.
// "DB_HISTORY_WRITE_FAILED".
std::expected<std::uint64_t, StoreError> remove_play_events(
    const Store& store, std::span<const std::int64_t> event_ids);

// Deletes every play with one statement and gives how many went. "DB_HISTORY_WRITE_FAILED".
std::expected<std::uint64_t, StoreError> clear_play_events(const Store& store);

}  // namespace zuno::store
