#pragma once
// The system-wide shortcuts' command: global_shortcuts_status.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_shortcut_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
