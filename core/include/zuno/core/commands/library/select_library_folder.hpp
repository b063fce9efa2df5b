#pragma once
// select_library_folder: the folder chooser, then the chosen folder as the library path.
#include <functional>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/domain/root_dto.hpp"

namespace zuno::core::ipc {

struct LibraryFolderCommandOptions {
    // Runs between the root's registration and the second check of its folder.
    std::function<void(const domain::RootDto&)> after_root_registered;
};

// select_library_folder: the one way to change the library folder. The folder dialog's answer
// becomes a root, the library group is saved with that root's path, then `library:changed`.
void register_library_folder_command(IpcRouter& router, LibraryFolderCommandOptions options = {});

}  // namespace zuno::core::ipc
