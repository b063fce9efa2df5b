#pragma once
// The diagnostics family of commands: `log_ui_message`.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_diagnostics_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
