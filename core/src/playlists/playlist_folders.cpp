/*
 * Builds the folder errors and DTOs, and turns the outcome of a store move into a result.
 */
#include "zuno/core/playlists/playlist_folders.hpp"

#include "zuno/domain/text/clean_display_text.hpp"

namespace zuno::core::playlists {

domain::AppError folder_not_found() {
    return {"PLAYLIST_FOLDER_NOT_FOUND", domain::Severity::Warning, "This folder no longer exists"};
}

domain::AppError folder_too_deep() {
    return {"PLAYLIST_FOLDER_TOO_DEEP", domain::Severity::Warning,
            "Folders can be nested three levels deep at most"};
}

domain::AppError folder_into_itself() {
    return {"PLAYLIST_FOLDER_INTO_ITSELF", domain::Severity::Warning,
            "A folder cannot be moved into itself"};
}

domain::AppError folder_limit_reached() {
    return {"PLAYLIST_FOLDER_LIMIT_REACHED", domain::Severity::Warning,
            "The folder limit was reached"};
}

// The caller passes the not-found error as a function, so one mapping can serve different kinds of
// moved item; the function is called only when that error is returned.
std::expected<void, domain::AppError> move_outcome_to_result(store::MoveOutcome outcome,
                                                             domain::AppError (*not_found)()) {
    switch (outcome) {
        case store::MoveOutcome::Moved:
            return {};
        case store::MoveOutcome::NotFound:
            return std::unexpected(not_found());
        case store::MoveOutcome::TooDeep:
            return std::unexpected(folder_too_deep());
        case store::MoveOutcome::IntoItself:
            return std::unexpected(folder_into_itself());
    }
    // A value that matches no case is reported as not found instead of running off the end of the
    // function.
    return std::unexpected(not_found());
}

// The name is cleaned within its byte budget; the other fields pass through unchanged.
domain::PlaylistFolderDto folder_row_to_dto(store::FolderRow row) {
    return {.id = row.id,
            .name = domain::clean_display_text(std::move(row.name), kFolderNameBytes),
            .parent_id = row.parent_id,
            .collapsed = row.collapsed};
}

}  // namespace zuno::core::playlists
