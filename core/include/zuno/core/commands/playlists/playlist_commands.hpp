#pragma once
// The playlist commands: playlist_list, playlist_get, playlist_create, playlist_rename and
// playlist_set_description; the entries' commands (playlist_items, playlist_track_ids,
// playlist_existing, playlist_add_tracks, playlist_remove_items, playlist_move_items); and
// playlist_delete, playlist_restore and playlist_duplicate; the folder tree's commands
// (playlist_folder_list, playlist_folder_create, playlist_folder_rename,
// playlist_folder_set_collapsed, playlist_folder_move, playlist_folder_delete) with
// playlist_set_pinned and playlist_move. Every body waits on the store, so
// each runs on the blocking pool.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

// Registers all of them.
void register_playlist_commands(IpcRouter& router);
void register_playlist_item_commands(IpcRouter& router);
void register_playlist_lifecycle_commands(IpcRouter& router);
void register_playlist_folder_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
