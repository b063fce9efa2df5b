#pragma once
// The timer commands: get_timers_state, set_stop_after_current and set_sleep_timer.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_timer_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
