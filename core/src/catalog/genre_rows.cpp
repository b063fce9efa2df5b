// The Genres screen's rows: every genre with a present track.
#include "zuno/core/catalog/catalog_lists.hpp"
#include "zuno/store/genres_list.hpp"

namespace zuno::core::catalog {

std::expected<std::vector<domain::GenreRowDto>, domain::AppError> genre_rows(
    const CatalogStore& catalog) {
    // A store failure is turned into an AppError here; a library without genres gives an empty
    // list, not an error.
    auto rows = store::list_genres(catalog.store);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    std::vector<domain::GenreRowDto> genres;
    genres.reserve(rows->size());
    for (auto& row : *rows) {
        // The fields are matched by position. The store keeps a genre's cover hashes in one joined
        // value, which is split here.
        genres.push_back({row.genre_id, std::move(row.genre), row.track_count, row.album_count,
                          row.duration_ms, store::split_genre_cover_hashes(row.cover_hashes)});
    }
    return genres;
}

}  // namespace zuno::core::catalog
