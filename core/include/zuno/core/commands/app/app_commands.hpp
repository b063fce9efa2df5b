#pragma once
// The application's own commands: the page's ready report, the About information, all the
// settings, safe mode switched at run time, the crash prompt's answer and showing the backups
// folder (through the reveal service, found as managed state).
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/ipc/main_window.hpp"

namespace zuno::core::ipc {

struct AppCommandServices {
    std::string framework_version;  // the web view library's dotted version
    // Shows the main window at the page's ready report (the start-up's reveal rule).
    std::function<void(MainWindow& window, const std::shared_ptr<AppState>& state)> reveal_on_ready;
};

void register_app_commands(IpcRouter& router, AppCommandServices services);

}  // namespace zuno::core::ipc
