#pragma once
// The theme commands: the catalogue, the active theme, saving from the editor, deleting, the
// two-step import, the export and the custom background.
#include <functional>
#include <string_view>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::ipc {

struct ThemeCommandOptions {
    // Runs first in every theme task, on the pool, with the command's name: tests make it throw
    // to see a task that does not finish.
    std::function<void(std::string_view command)> before_task;
};

// The file work of every command runs on `pool`, which must outlive the router's calls.
void register_theme_commands(IpcRouter& router, runtime::BlockingPool& pool,
                             ThemeCommandOptions options = {});

}  // namespace zuno::core::ipc
