#pragma once
// The playlist commands: playlist_list, playlist_get, playlist_create, playlist_rename and
// playlist_set_description. Every body waits on the store, so each runs on the blocking pool.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_playlist_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
