#pragma once
// The albums screen and one album's page. Both read the reader pool and block: their commands
// run on the blocking pool.
#include <cstddef>
#include <cstdint>
#include <expected>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::catalog {

// The most songs an album page sends; one more is read to know whether it was cut.
inline constexpr std::size_t kAlbumPageMaxTracks = 2'000;
// The most other albums of the album artist an album page shows.
inline constexpr std::int64_t kMoreByArtistLimit = 24;

// `albums_page`: the arguments checked (nothing is read when they fail), then the page and the
// total.
std::expected<domain::AlbumPageDto, domain::AppError> albums_page(
    const CatalogStore& catalog, const domain::AlbumPageArgs& args);
// `album_page`: an id of 1 or more (labelled "track id"), then the card, the facts, the songs
// and the other albums, one read after another; the first failure ends it. No present song:
// ALBUM_NOT_FOUND.
std::expected<domain::AlbumPageDetailDto, domain::AppError> album_page(const CatalogStore& catalog,
                                                                       std::int64_t album_id);

}  // namespace zuno::core::catalog
