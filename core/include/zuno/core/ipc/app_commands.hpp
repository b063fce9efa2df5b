#pragma once
// The application's own commands: the page's ready report, the About information, all the
// settings, safe mode switched at run time, the crash prompt's answer and showing the backups
// folder.
#include <expected>
#include <filesystem>
#include <functional>
#include <string>

#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

struct AppCommandServices {
    std::string framework_version;  // the web view library's dotted version
    // Shows `folder` selected in the system file manager; an error text on failure.
    std::function<std::expected<void, std::string>(const std::filesystem::path& folder)>
        reveal_folder;
};

void register_app_commands(IpcRouter& router, AppCommandServices services);

}  // namespace zuno::core::ipc
