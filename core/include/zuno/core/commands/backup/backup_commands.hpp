#pragma once
// The backup commands of this build: export_backup (a backup written where the user picks in
// the save dialog), get_backup_info (the automatic backups' count, newest day and rules),
// backup_open (a backup file chosen in the open dialog, read, matched and kept waiting under a
// token), backup_discard (the waiting backup forgotten) and backup_restore (the chosen sections
// of the waiting backup added to the library, the running program brought in line with the
// restored settings). None holds a worker while it waits on a dialog or on file work.
#include <functional>
#include <vector>

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core {
struct SettingsApplier;  // zuno/core/settings/settings_appliers.hpp
}

namespace zuno::core::ipc {

struct BackupCommandOptions {
    // The steps that bring the running program in line after a restore applied settings;
    // empty: the program's own.
    std::function<std::vector<SettingsApplier>(const AppState&)> appliers;
};

// All use the backup service of `AppState`.
void register_backup_commands(IpcRouter& router, BackupCommandOptions options = {});

}  // namespace zuno::core::ipc
