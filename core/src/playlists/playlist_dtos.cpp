/*
 * Converts store summaries into playlist DTOs and builds the not-found and limit errors. Rows are
 * taken by value and their strings and cover hashes moved out, so a caller that moves its
 * summaries in gives them up. Names and descriptions are cleaned here, each within its own byte
 * budget.
 */
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/domain/text/clean_display_text.hpp"

namespace zuno::core::playlists {

domain::AppError playlist_not_found() {
    return {"PLAYLIST_NOT_FOUND", domain::Severity::Warning, "This playlist no longer exists"};
}

domain::AppError playlist_limit_reached() {
    return {"PLAYLIST_LIMIT_REACHED", domain::Severity::Warning, "The playlist limit was reached"};
}

domain::PlaylistDto playlist_row_to_dto(store::PlaylistSummary row) {
    std::optional<std::string> description;
    // A missing description stays missing rather than becoming an empty string.
    if (row.description) {
        description =
            domain::clean_display_text(std::move(*row.description), kPlaylistDescriptionBytes);
    }
    return domain::PlaylistDto{
        .id = row.id,
        .name = domain::clean_display_text(std::move(row.name), kPlaylistNameBytes),
        .description = std::move(description),
        .smart = row.smart,
        .snapshot = row.snapshot,
        .folder_id = row.folder_id,
        .pinned = row.pinned,
        .track_count = row.track_count,
        .unavailable_count = row.unavailable_count,
        .duration_ms = row.duration_ms,
        .cover_hashes = std::move(row.cover_hashes),
        .created_at = row.created_at,
        .updated_at = row.updated_at};
}

std::vector<domain::PlaylistDto> playlist_rows_to_dtos(std::vector<store::PlaylistSummary> rows) {
    std::vector<domain::PlaylistDto> dtos;
    dtos.reserve(rows.size());
    // The order of the rows is kept, which list_playlists needs to answer in list order.
    for (auto& row : rows)
        dtos.push_back(playlist_row_to_dto(std::move(row)));
    return dtos;
}

}  // namespace zuno::core::playlists
