#pragma once
// The settings commands: update_settings (one whole group, refused where only a native
// confirmation may change it, stored, then applied to the running program) and
// get_library_path.
#include <functional>
#include <vector>

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/domain/root_dto.hpp"

namespace zuno::core {
struct SettingsApplier;  // zuno/core/settings/settings_appliers.hpp
}

namespace zuno::core::ipc {

struct SettingsCommandOptions {
    // The steps applied after every successful update; empty: the program's own.
    std::function<std::vector<SettingsApplier>(const AppState&)> appliers;
};

void register_settings_commands(IpcRouter& router, SettingsCommandOptions options = {});

struct LibraryFolderCommandOptions {
    // Runs between the root's registration and the second check of its folder.
    std::function<void(const domain::RootDto&)> after_root_registered;
};

// select_library_folder: the one way to change the library folder. The folder dialog's answer
// becomes a root, the library group is saved with that root's path, then `library:changed`.
void register_library_folder_command(IpcRouter& router, LibraryFolderCommandOptions options = {});

}  // namespace zuno::core::ipc
