#pragma once
// The album cover commands: cover_options and cover_online_find (the "Find cover" dialog),
// cover_online_apply (one of the archive's pictures), cover_choose_file (an image file the user
// picks) and cover_revert (the files' artwork again). Each runs on the blocking pool; the cover
// task runs as a job of its own on `blocking`, which outlives the router. A command that set a
// cover emits `library:changed` after its commit and before its answer; the revert always does.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::runtime {
class BlockingPool;
}

namespace zuno::core::ipc {

void register_cover_online_commands(IpcRouter& router, runtime::BlockingPool& blocking);

}  // namespace zuno::core::ipc
