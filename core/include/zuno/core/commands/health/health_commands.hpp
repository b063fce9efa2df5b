#pragma once
// The health page's commands: library_health_report (everything wrong with the catalogue in one
// answer), missing_forget and missing_unforget (take missing tracks off the report and put them
// back; nothing is deleted). All three wait on the store, so they run on the blocking pool.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_health_commands(IpcRouter& router);
// library_health_report alone (register_health_commands includes it).
void register_health_report_command(IpcRouter& router);

}  // namespace zuno::core::ipc
