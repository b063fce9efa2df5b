#pragma once
// The smart playlist commands: playlist_smart_presets, playlist_smart_create,
// playlist_smart_update, playlist_smart_refresh, playlist_smart_preview and playlist_smart_rules.
// Every body waits on the store (the presets too, for one home), so each runs on the blocking
// pool.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_smart_playlist_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
