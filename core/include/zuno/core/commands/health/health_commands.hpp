#pragma once
// The health page's commands: library_health_report (everything wrong with the catalogue in one
// answer), missing_forget and missing_unforget (take missing tracks off the report and put them
// back; nothing is deleted), all three on the blocking pool; and missing_relink (point a missing
// track at its file again), whose folder dialog answers first.
#include "zuno/core/health/relink_missing_track.hpp"
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_health_commands(IpcRouter& router);
// library_health_report alone (register_health_commands includes it).
void register_health_report_command(IpcRouter& router);
// missing_relink alone, with the relink's steps (register_health_commands includes it with the
// real ones).
void register_missing_relink_command(IpcRouter& router, health::RelinkSteps steps = {});

}  // namespace zuno::core::ipc
