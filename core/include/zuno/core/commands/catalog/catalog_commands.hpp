#pragma once
// The catalogue's commands; every body that reads the store runs on the blocking pool.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::catalog {

void register_catalog_commands(ipc::IpcRouter& router);
// The track list, tracks by ids, the inspector and cover accents.
void register_browse_commands(ipc::IpcRouter& router);
// artists_page, artist_page and get_artist_detail (part of the above).
void register_artist_commands(ipc::IpcRouter& router);
// albums_page, album_page and home_sections (part of the above).
void register_album_commands(ipc::IpcRouter& router);

// The bodies kept in files of their own.
ipc::CommandResult years_list(ipc::CommandCall& call);
ipc::CommandResult genres_list(ipc::CommandCall& call);
ipc::CommandResult search(ipc::CommandCall& call);
ipc::CommandResult lyrics_search(ipc::CommandCall& call);

}  // namespace zuno::core::catalog
