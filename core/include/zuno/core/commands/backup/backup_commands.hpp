#pragma once
// The backup commands of this build: export_backup (a backup written where the user picks in
// the save dialog) and get_backup_info (the automatic backups' count, newest day and rules).
// Neither holds a worker while it waits on a dialog or on file work.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

// Both use the backup service of `AppState`.
void register_backup_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
