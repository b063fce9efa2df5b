#pragma once
// The full track rows behind a search's matched ids, in the ids' order.
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "zuno/store/store.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

// One statement for all ids (bound as one JSON array); an id whose track is gone gives no row.
// Absent tracks are not filtered here: the ids come from a query that already hid them. Reads
// on the reader pool; fails with "DB_SEARCH_FAILED". An empty list runs no statement.
std::expected<std::vector<TrackRecordRow>, StoreError> search_track_records(
    const Store& store, std::span<const std::int64_t> ids);

}  // namespace zuno::store
