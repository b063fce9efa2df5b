/*
 * Reads one playlist, or just its name, from the store and cleans it for display. lookup_playlist
 * keeps the store's own error and answers an unknown id with an empty optional; find_playlist
 * builds on it, turning that empty answer into the not-found error and store errors into app
 * errors. find_playlist_name maps both cases the same way from a query for the name alone.
 */
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/domain/text/clean_display_text.hpp"

namespace zuno::core::playlists {

std::expected<std::optional<domain::PlaylistDto>, store::StoreError> lookup_playlist(
    const store::Store& store, std::int64_t playlist_id, const store::SmartClock& clock) {
    auto row = store::fetch_playlist_row(store, playlist_id, clock);
    if (!row) {
        return std::unexpected(std::move(row.error()));
    }
    // The outer layer tells whether the read worked, the inner whether the row exists, so an
    // absent playlist still counts as success here.
    if (!*row) {
        return std::optional<domain::PlaylistDto>{};
    }
    return std::optional<domain::PlaylistDto>(playlist_row_to_dto(std::move(**row)));
}

std::expected<domain::PlaylistDto, domain::AppError> find_playlist(const store::Store& store,
                                                                   std::int64_t playlist_id,
                                                                   const store::SmartClock& clock) {
    auto found = lookup_playlist(store, playlist_id, clock);
    if (!found) {
        return std::unexpected(store::store_error_to_app_error(std::move(found.error())));
    }
    if (!*found) {
        return std::unexpected(playlist_not_found());
    }
    return std::move(**found);
}

std::expected<std::string, domain::AppError> find_playlist_name(const store::Store& store,
                                                                std::int64_t playlist_id) {
    auto name = store::fetch_playlist_name(store, playlist_id);
    if (!name) {
        return std::unexpected(store::store_error_to_app_error(std::move(name.error())));
    }
    if (!*name) {
        return std::unexpected(playlist_not_found());
    }
    return domain::clean_display_text(std::move(**name), kPlaylistNameBytes);
}

}  // namespace zuno::core::playlists
