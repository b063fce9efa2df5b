#pragma once
// A smart playlist's rules run against the library: a window of its track ids, a window of its
// list rows, and its totals. Each validates the rules before any statement (the rules error,
// "SMART_RULES_INVALID"), reads the clock once, and reports a failed statement as
// "DB_PLAYLISTS_READ_FAILED". Only present tracks of online library folders ever match.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "zuno/domain/smart_rules.hpp"
#include "zuno/store/pool.hpp"
#include "zuno/store/store_error.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

struct Store;

inline constexpr std::int64_t kSmartIdsWindowMax = 10'000;
inline constexpr std::int64_t kSmartRowsWindowMax = 500;

// The current time in Unix milliseconds; empty: the system clock (0 before 1970).
using SmartClock = std::function<std::int64_t()>;

struct SmartTotals {
    std::int64_t tracks = 0;
    std::int64_t duration_ms = 0;
    bool operator==(const SmartTotals&) const = default;
};

// The ids from `offset` on, in playlist order: at most `count` (raised to 1), never past the
// rules' own limit, at most 10,000. An offset at or past the limit answers nothing without a
// statement; a negative offset counts as 0.
std::expected<std::vector<std::int64_t>, StoreError> smart_playlist_track_ids(
    ConnectionPool& pool, const domain::SmartRules& rules, std::int64_t offset, std::int64_t count,
    const SmartClock& clock = {});

// The same window as list rows, at most 500.
std::expected<std::vector<TrackListRow>, StoreError> smart_playlist_rows(
    ConnectionPool& pool, const domain::SmartRules& rules, std::int64_t offset, std::int64_t count,
    const SmartClock& clock = {});

// The number of matches, at most the rules' own limit, counted without a sort or a window.
std::expected<std::int64_t, StoreError> smart_playlist_count(ConnectionPool& pool,
                                                             const domain::SmartRules& rules,
                                                             const SmartClock& clock = {});

// The number of matches and their summed duration; with a limit, exactly the first N matches in
// playlist order. (0, 0) when nothing matches.
std::expected<SmartTotals, StoreError> smart_playlist_totals(ConnectionPool& pool,
                                                             const domain::SmartRules& rules,
                                                             const SmartClock& clock = {});

// `smart_playlist_totals` of those documents, in their order, whose own statement would read
// every track (as its plan says) and that have no limit, counted together in one pass over the
// present tracks on one clock reading, with the documents without a condition when such a pass
// runs; none for every other document. The first document that fails its check fails the call.
std::expected<std::vector<std::optional<SmartTotals>>, StoreError> smart_totals_read_together(
    ConnectionPool& pool, std::span<const domain::SmartRules* const> documents,
    const SmartClock& clock = {});

// `smart_playlist_totals` of several documents, in their order, on one clock reading: those of
// `smart_totals_read_together` together, each of the others by its own statement.
std::expected<std::vector<SmartTotals>, StoreError> smart_playlists_totals(
    ConnectionPool& pool, std::span<const domain::SmartRules* const> documents,
    const SmartClock& clock = {});

// The ids, the rows, the totals and the count on the store: from the catalogue index while it is
// current and holds every rule kind of the document (the same answers as the statements), else from
// the statements above on the reader pool. The rules are checked first and the clock read once.
std::expected<std::vector<std::int64_t>, StoreError> smart_playlist_track_ids(
    const Store& store, const domain::SmartRules& rules, std::int64_t offset, std::int64_t count,
    const SmartClock& clock = {});
std::expected<std::vector<TrackListRow>, StoreError> smart_playlist_rows(
    const Store& store, const domain::SmartRules& rules, std::int64_t offset, std::int64_t count,
    const SmartClock& clock = {});
std::expected<SmartTotals, StoreError> smart_playlist_totals(const Store& store,
                                                             const domain::SmartRules& rules,
                                                             const SmartClock& clock = {});
std::expected<std::int64_t, StoreError> smart_playlist_count(const Store& store,
                                                             const domain::SmartRules& rules,
                                                             const SmartClock& clock = {});

}  // namespace zuno::store
