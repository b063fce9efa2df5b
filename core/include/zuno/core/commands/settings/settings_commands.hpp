#pragma once
// The settings commands: update_settings (one whole group, refused where only a native
// confirmation may change it, stored, then applied to the running program) and
// get_library_path.
#include <functional>
#include <vector>

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core {
struct SettingsApplier;  // zuno/core/settings/settings_appliers.hpp
}

namespace zuno::core::ipc {

struct SettingsCommandOptions {
    // The steps applied after every successful update; empty: the program's own.
    std::function<std::vector<SettingsApplier>(const AppState&)> appliers;
};

void register_settings_commands(IpcRouter& router, SettingsCommandOptions options = {});

}  // namespace zuno::core::ipc
