#pragma once
// `export_diagnostics`: asks where to save, then writes the diagnostics file there. The settings
// snapshot is taken before the dialog; the rest is gathered after it on the asynchronous pool,
// and the text is rendered and written on the blocking pool.
#include <chrono>
#include <functional>
#include <string>

#include "zuno/core/crash/crash_report_text.hpp"
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/update/install_kind.hpp"

namespace zuno::core::ipc {

struct DiagnosticsExportServices {
    HomeFolderSources home = system_home_sources();
    update::InstallKind install = update::InstallKind::Other;
    std::string runtime;  // the web view library's name and version, for the "Runtime: " line
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };
    // Runs first in the blocking job: tests make it throw to see a job that does not finish.
    std::function<void()> before_write;
};

// The dialog comes from the managed dialogs::DialogService; `runtime` must outlive the calls.
void register_export_diagnostics_command(IpcRouter& router, runtime::AsyncRuntime& runtime,
                                         DiagnosticsExportServices services);

}  // namespace zuno::core::ipc
