#pragma once
// What the folder and playlist-order commands share: the folder tree's domain errors, the
// mapping of a move's outcome to the reply, and the wire form of a folder row.
#include <expected>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playlist_folder_dto.hpp"
#include "zuno/store/playlist_folders.hpp"

namespace zuno::core::playlists {

// A folder's name on the wire is cleaned for display within this many bytes.
inline constexpr std::size_t kFolderNameBytes = 400;

// The tree's errors, each of severity warning without context:
// PLAYLIST_FOLDER_NOT_FOUND "This folder no longer exists",
// PLAYLIST_FOLDER_TOO_DEEP "Folders can be nested three levels deep at most",
// PLAYLIST_FOLDER_INTO_ITSELF "A folder cannot be moved into itself",
// PLAYLIST_FOLDER_LIMIT_REACHED "The folder limit was reached".
domain::AppError folder_not_found();
domain::AppError folder_too_deep();
domain::AppError folder_into_itself();
domain::AppError folder_limit_reached();

// `Moved` is success; `NotFound` is what `not_found` builds (`playlist_not_found` or
// `folder_not_found`); `TooDeep` and `IntoItself` are their errors.
std::expected<void, domain::AppError> move_outcome_to_result(store::MoveOutcome outcome,
                                                             domain::AppError (*not_found)());

// Id, parent and collapsed copied; the name cleaned for display within kFolderNameBytes.
domain::PlaylistFolderDto folder_row_to_dto(store::FolderRow row);

}  // namespace zuno::core::playlists
