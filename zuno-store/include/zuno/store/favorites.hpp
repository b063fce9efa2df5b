#pragma once
// Likes of tracks, albums and artists (`favorites`). Blocking calls.
#include <cstdint>
#include <expected>
#include <span>

#include "zuno/domain/favorites.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// Likes (`liked`) or unlikes every id of `kind` in one transaction on the writer and gives the
// number of rows inserted or deleted. The ids are sorted and deduplicated first; liking an id
// its kind's table does not hold, or something already liked, changes nothing; unliking does
// not look at the kind's table. An empty list gives 0 without touching the database.
// "DB_FAVORITES_WRITE_FAILED".
std::expected<std::uint64_t, StoreError> set_favorites(const Store& store,
                                                       domain::FavoriteKindDto kind,
                                                       std::span<const std::int64_t> ids,
                                                       bool liked);

// The likes that still name something the library shows: present tracks (not missing, root
// online), existing albums and artists. "DB_FAVORITES_READ_FAILED".
std::expected<domain::FavoriteCountsDto, StoreError> favorite_counts(const Store& store);

}  // namespace zuno::store
