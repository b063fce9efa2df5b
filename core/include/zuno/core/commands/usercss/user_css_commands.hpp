#pragma once
// The user stylesheet commands: the sheets to apply now, one sheet for the editor, saving one
// (which tells the pages to refetch) and showing the stylesheet folder.
#include <functional>
#include <string_view>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::ipc {

struct UserCssCommandOptions {
    // Runs first in every stylesheet task, on the pool, with the command's name: tests make it
    // throw to see a task that does not finish.
    std::function<void(std::string_view command)> before_task;
};

// Each call's file work runs as one task on `pool`, which must outlive the router's calls.
void register_user_css_commands(IpcRouter& router, runtime::BlockingPool& pool,
                                UserCssCommandOptions options = {});

}  // namespace zuno::core::ipc
