#pragma once
// The command for files opened from outside the library: external_add_folder, which adds the
// folder of an opened file to the library after a confirmation, holding no worker while the
// question is on screen.
#include <filesystem>
#include <functional>
#include <optional>

#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

struct ExternalCommandServices {
    // The user's home folder, never offered as a library root; none when it cannot be read.
    std::function<std::optional<std::filesystem::path>()> home_folder;
};

// Without a home-folder lookup, the user's own ($HOME, else the password database) is used.
void register_external_commands(IpcRouter& router, ExternalCommandServices services = {});

}  // namespace zuno::core::ipc
