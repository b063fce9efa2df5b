// The album reads behind the albums screen and one album's page.
#include "zuno/core/catalog/album_pages.hpp"

#include "catalog/store_answer.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/store/album_store.hpp"

namespace zuno::core::catalog {
namespace {

domain::AppError album_not_found() {
    return domain::AppError("ALBUM_NOT_FOUND", domain::Severity::Warning,
                            "This album no longer exists");
}

}  // namespace

// The arguments are validated before the store sees them, so an invalid request costs no read. The
// returned total is the store's own figure, not the number of rows in this page.
std::expected<domain::AlbumPageDto, domain::AppError> albums_page(
    const CatalogStore& catalog, const domain::AlbumPageArgs& args) {
    if (auto checked = ipc::validate_album_page_args(args); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    store::AlbumQuery query;
    query.text = args.text;
    query.genre = args.genre;
    query.year_min = args.year_min;
    query.year_max = args.year_max;
    query.offset = args.offset;
    query.limit = args.limit;
    query.dir = args.dir;
    query.liked = args.liked;
    query.sort = args.sort;
    auto page = from_store(store::list_albums(catalog.store, query));
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    return domain::AlbumPageDto{album_rows_to_dtos(std::move(page->rows)), page->total};
}

// Runs four reads in turn, for the row, the facts, the songs and more albums by the artist, and
// returns the first error met. The DTO is filled after the last read succeeds, so a half-filled
// page is not returned.
std::expected<domain::AlbumPageDetailDto, domain::AppError> album_page(const CatalogStore& catalog,
                                                                       std::int64_t album_id) {
    if (auto checked = ipc::validate_id(album_id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    const auto& store = catalog.store;
    auto row = from_store(store::fetch_album_row(store, album_id));
    if (!row) {
        return std::unexpected(std::move(row.error()));
    }
    // Two layers of answer: the outer one says whether the read worked, the inner one whether the
    // album exists. A missing album becomes ALBUM_NOT_FOUND instead of an empty page.
    if (!row->has_value()) {
        return std::unexpected(album_not_found());
    }
    auto facts = from_store(store::load_album_facts(store, album_id));
    if (!facts) {
        return std::unexpected(std::move(facts.error()));
    }
    // Asks for one song beyond the cap, so that a full page can be told from a cut one without a
    // separate count. With a cap of 3, an album of 3 songs gives 3 rows and is whole, while an
    // album of 5 gives 4 rows and is marked truncated.
    auto songs = from_store(store::load_album_tracks(
        store, album_id, static_cast<std::int64_t>(kAlbumPageMaxTracks) + 1));
    if (!songs) {
        return std::unexpected(std::move(songs.error()));
    }
    // Copied out while the row is intact; the row is moved into the DTO further down.
    const std::int64_t artist_id = (*row)->artist_id;
    auto more =
        from_store(store::list_more_by_artist(store, artist_id, album_id, kMoreByArtistLimit));
    if (!more) {
        return std::unexpected(std::move(more.error()));
    }

    domain::AlbumPageDetailDto dto;
    dto.album = album_row_to_dto(std::move(**row));
    dto.liked = facts->liked;
    dto.play_count = facts->play_count;
    dto.max_sample_rate_hz = facts->max_sample_rate_hz;
    dto.max_bit_depth = facts->max_bit_depth;
    dto.lossless = facts->lossless;
    dto.hi_res = facts->hi_res;
    // Must be worked out before the resize, which drops the extra song that the test relies on.
    dto.truncated = songs->size() > kAlbumPageMaxTracks;
    if (dto.truncated) {
        songs->resize(kAlbumPageMaxTracks);
    }
    dto.tracks.reserve(songs->size());
    for (auto& song : *songs) {
        dto.tracks.push_back(to_track_row_dtos(std::move(song)));
    }
    dto.more_by_artist = album_rows_to_dtos(std::move(*more));
    return dto;
}

}  // namespace zuno::core::catalog
