#pragma once
// The backup commands of this build: export_backup (a backup written where the user picks in
// the save dialog), get_backup_info (the automatic backups' count, newest day and rules),
// backup_open (a backup file chosen in the open dialog, read, matched and kept waiting under a
// token) and backup_discard (the waiting backup forgotten). None holds a worker while it waits
// on a dialog or on file work.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

// All use the backup service of `AppState`.
void register_backup_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
