#pragma once
// Half-star ratings of tracks (`ratings`). Blocking calls.
#include <cstdint>
#include <expected>
#include <span>

#include "zuno/store/store.hpp"

namespace zuno::store {

// Gives every track of `ids` that exists `half_stars` (0 to 10; 0 clears) in one statement on
// the writer, stamped with the current time; a track whose stored value is already `half_stars` is
// left untouched. Gives the number of rows inserted or changed. "DB_RATINGS_WRITE_FAILED".
std::expected<std::uint64_t, StoreError> set_ratings(const Store& store,
                                                     std::span<const std::int64_t> ids,
                                                     std::uint8_t half_stars);

}  // namespace zuno::store
