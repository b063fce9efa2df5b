#pragma once
// The folder view's commands: folders_tree (one level of a root's folder tree), track_reveal
// and folder_reveal (a track's file, or a folder of a root, shown in the file manager). All
// three wait on the store, so their bodies run on the blocking pool; the reveals' file-system
// lookup and the file manager's call each run as one more task there, awaited by the body.
#include <functional>
#include <string_view>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::ipc {

struct FolderCommandOptions {
    // Runs first in every task of a reveal, on the pool, with the task's name ("lookup" or
    // "reveal"): tests make it throw to see a task that does not finish, or change the disk
    // between the two.
    std::function<void(std::string_view task)> before_task;
};

// The reveals' tasks run on `pool`, which must outlive the router's calls. The reveal service
// is found as managed state (`dialogs::RevealService`).
void register_folder_commands(IpcRouter& router, runtime::BlockingPool& pool,
                              FolderCommandOptions options = {});

}  // namespace zuno::core::ipc
