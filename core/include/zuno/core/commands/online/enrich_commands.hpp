#pragma once
// enrich_status: what the background worker is doing, why it is not, and how far each feature
// has got. It reaches the worker's record through the application state.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_enrich_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
