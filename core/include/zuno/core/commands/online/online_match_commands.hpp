#pragma once
// The track matching commands: online_match_start, online_match_stop and online_match_status
// (the Library Health card), online_match_review (the review list) and online_match_accept and
// online_match_reject. They reach the match run and the store through the application state.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_match_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
