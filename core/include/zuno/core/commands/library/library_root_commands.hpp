#pragma once
// The library screens' root commands: roots_list, root_add, root_remove, root_set_enabled,
// root_rescan and excludes_set. Their store-bound bodies run on the blocking pool; root_add
// posts the folder picker and answers later, holding no worker while the picker is open.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_root_listing_commands(IpcRouter& router);
void register_root_add_remove_commands(IpcRouter& router);
void register_root_setting_commands(IpcRouter& router);

inline void register_library_root_commands(IpcRouter& router) {
    register_root_listing_commands(router);
    register_root_add_remove_commands(router);
    register_root_setting_commands(router);
}

}  // namespace zuno::core::ipc
