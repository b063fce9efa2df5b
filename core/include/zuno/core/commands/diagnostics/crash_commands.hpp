#pragma once
// The crash prompt's report command, `crash_report_get`.
#include "zuno/core/crash/crash_report_text.hpp"
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_crash_commands(IpcRouter& router, HomeFolderSources home = system_home_sources());

}  // namespace zuno::core::ipc
