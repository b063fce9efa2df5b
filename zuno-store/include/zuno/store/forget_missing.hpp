#pragma once
// Taking missing tracks off the health report and putting them back: one UPDATE of
// `tracks.forgotten_at` each, over the ids bound as one JSON array. No row is deleted, so
// everything that refers to the track stays. A failure is "DB_HEALTH_WRITE_FAILED" and changes
// nothing.
#include <cstdint>
#include <expected>
#include <span>

#include "zuno/store/store.hpp"

namespace zuno::store {

// Stamps `now_ms` on the listed tracks that are missing and not forgotten in their current
// episode (no stamp, or one older than `missing_since`). Gives the rows changed.
std::expected<std::uint64_t, StoreError> forget_missing_tracks(const Store& store,
                                                               std::span<const std::int64_t> ids,
                                                               std::int64_t now_ms);
// Clears the stamp of the listed tracks that are forgotten now. Gives the rows changed.
std::expected<std::uint64_t, StoreError> unforget_missing_tracks(const Store& store,
                                                                 std::span<const std::int64_t> ids);

}  // namespace zuno::store
