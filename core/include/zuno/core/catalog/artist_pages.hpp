#pragma once
// The artists screen, one artist's page by id and an artist's songs by name, with the row
// conversions the album page and Home share. The three reads block on the reader pool: their
// commands run on the blocking pool.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/artist_rows.hpp"
#include "zuno/domain/search_results.hpp"
#include "zuno/store/album_rows.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::core::catalog {

// The most ids an artist page sends; one more is read to know whether it was cut.
inline constexpr std::size_t kArtistPageMaxIds = 5'000;

// The name through `clean_display_text` at 160 bytes; the sort name is dropped.
domain::ArtistRowDto artist_row_to_dto(store::ArtistRow row);
// The title and the artist's name through `clean_display_text` at 160 bytes; the folder is
// dropped.
domain::AlbumRowDto album_row_to_dto(store::AlbumRow row);
std::vector<domain::AlbumRowDto> album_rows_to_dtos(std::vector<store::AlbumRow> rows);

// `artists_page`: the arguments checked, then the page and its total.
std::expected<domain::ArtistPageDto, domain::AppError> artists_page(
    const CatalogStore& catalog, const domain::ArtistPageArgs& args);
// `artist_page`: an id of 1 or more, then its six reads over one committed state; the failure
// is the first read's in their order.
// No present song: ARTIST_NOT_FOUND.
std::expected<domain::ArtistPageDetailDto, domain::AppError> artist_page(
    const CatalogStore& catalog, std::int64_t artist_id);
// `get_artist_detail`: at most 500 characters, the name as passed; no present main-credit song:
// ARTIST_NOT_FOUND.
// Its album summaries are those of the songs in their order: keyed by title, "|" and the album
// artist (or the song's artist), songs without an album left out.
std::expected<domain::ArtistDetail, domain::AppError> get_artist_detail(const CatalogStore& catalog,
                                                                        const std::string& artist);
// The same answer in its wire form: the bytes of `write_json` of `get_artist_detail`'s record,
// its songs written side by side on several threads.
std::expected<std::string, domain::AppError> artist_detail_json(const CatalogStore& catalog,
                                                                const std::string& artist);

}  // namespace zuno::core::catalog
