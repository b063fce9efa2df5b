/*
 * Converts the store's artist and album rows into the DTOs that the album, artist and home reads
 * return. Rows come in by value, so their strings are moved along instead of copied. Artist and
 * album names pass through clean_display_text under the shared kTrackRowTextBudget, while ids,
 * counts, durations and cover hashes go through unchanged.
 */
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/domain/text/clean_display_text.hpp"

namespace zuno::core::catalog {

domain::ArtistRowDto artist_row_to_dto(store::ArtistRow row) {
    domain::ArtistRowDto dto;
    dto.artist_id = row.artist_id;
    dto.artist = domain::clean_display_text(std::move(row.artist), kTrackRowTextBudget);
    dto.cover_hash = std::move(row.cover_hash);
    dto.track_count = row.track_count;
    dto.album_count = row.album_count;
    dto.appears_on_count = row.appears_on_count;
    dto.duration_ms = row.duration_ms;
    return dto;
}

domain::AlbumRowDto album_row_to_dto(store::AlbumRow row) {
    domain::AlbumRowDto dto;
    dto.album_id = row.album_id;
    dto.album = domain::clean_display_text(std::move(row.album), kTrackRowTextBudget);
    dto.artist = domain::clean_display_text(std::move(row.artist), kTrackRowTextBudget);
    dto.artist_id = row.artist_id;
    dto.cover_hash = std::move(row.cover_hash);
    dto.year = row.year;
    dto.track_count = row.track_count;
    dto.duration_ms = row.duration_ms;
    return dto;
}

// Keeps the order of the rows, which carries the store's sorting; an empty list gives an empty
// list.
std::vector<domain::AlbumRowDto> album_rows_to_dtos(std::vector<store::AlbumRow> rows) {
    std::vector<domain::AlbumRowDto> out;
    out.reserve(rows.size());
    for (auto& row : rows) {
        out.push_back(album_row_to_dto(std::move(row)));
    }
    return out;
}

}  // namespace zuno::core::catalog
