// The artist reads behind the artists screen and an artist's page (the artist detail by name is
// in artist_detail.cpp).
#include "zuno/core/catalog/artist_pages.hpp"

#include "catalog/artist_not_found.hpp"
#include "catalog/store_answer.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::catalog {
// Works like albums_page: validate, copy the arguments into a store query, then convert the rows
// while keeping their order. The total is taken from the store, so it can exceed the number of
// rows returned.
std::expected<domain::ArtistPageDto, domain::AppError> artists_page(
    const CatalogStore& catalog, const domain::ArtistPageArgs& args) {
    if (auto checked = ipc::validate_artist_page_args(args); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    store::ArtistQuery query;
    query.text = args.text;
    query.genre = args.genre;
    query.offset = args.offset;
    query.limit = args.limit;
    query.dir = args.dir;
    query.liked = args.liked;
    query.sort = args.sort;
    auto page = from_store(store::list_artists(catalog.store, query));
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    domain::ArtistPageDto dto;
    dto.rows.reserve(page->rows.size());
    for (auto& row : page->rows) {
        dto.rows.push_back(artist_row_to_dto(std::move(row)));
    }
    dto.total = page->total;
    return dto;
}

std::expected<domain::ArtistPageDetailDto, domain::AppError> artist_page(
    const CatalogStore& catalog, std::int64_t artist_id) {
    if (auto checked = ipc::validate_id(artist_id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // A single store call brings everything the page needs, so there is one error to check. It
    // asks for one id beyond kArtistPageMaxIds to reveal whether the list had to be cut.
    auto page =
        from_store(store::artist_page_reads(catalog.store, artist_id, 10, kArtistPageMaxIds + 1));
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    // No row means no such artist to show; this must come before the row is dereferenced below.
    if (!page->row) {
        return std::unexpected(artist_not_found());
    }
    // A reference into `page`, still valid while the other members are moved out below.
    auto& ids = page->track_ids;

    domain::ArtistPageDetailDto dto;
    dto.artist = artist_row_to_dto(std::move(*page->row));
    dto.liked = page->like.liked;
    dto.play_count = page->like.play_count;
    dto.top_tracks.reserve(page->top_tracks.size());
    for (auto& song : page->top_tracks) {
        dto.top_tracks.push_back({to_track_row_dtos(std::move(song.track)), song.plays});
    }
    dto.albums = album_rows_to_dtos(std::move(page->albums));
    dto.appears_on = album_rows_to_dtos(std::move(page->appears_on));
    // Read before the cut. With a cap of 4, exactly 4 ids are kept whole and unmarked, while 5 are
    // marked and shortened to 4. The cut touches the id list alone; top tracks and albums pass at
    // the length the store gave.
    dto.ids_truncated = ids.size() > kArtistPageMaxIds;
    if (dto.ids_truncated) {
        ids.resize(kArtistPageMaxIds);
    }
    dto.track_ids = std::move(ids);
    return dto;
}

}  // namespace zuno::core::catalog
