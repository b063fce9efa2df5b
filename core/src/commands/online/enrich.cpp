// enrich_status.
#include <utility>

#include "zuno/core/commands/online/enrich_commands.hpp"
#include "zuno/core/enrich/enrich_status.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/matching.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/runtime/async_runtime.hpp"

namespace zuno::core::ipc {
namespace {

// A failed state lookup passes its own error on, while a state without enrich is turned down with
// a plain rejection that names the command.
CommandResult enrich_status(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->enrich) {
        return std::unexpected(PlainRejection{missing_state_text("enrich", call.command())});
    }
    // The counts run side by side on the blocking pool this body already runs on.
    runtime::BlockingPool* pool = nullptr;
    // Library sync and its runtime may each be absent. The pointer then stays null and is handed
    // to read_enrich_status as it is.
    if (const auto& sync = (*state)->library_sync; sync && sync->runtime)
        pool = &sync->runtime->blocking();
    auto status = enrich::read_enrich_status(*(*state)->enrich, pool);
    if (!status) {
        return std::unexpected(std::move(status.error()));
    }
    return JsonReply{domain::wire::write_json(*status)};
}

}  // namespace

void register_enrich_commands(IpcRouter& router) {
    // The body has to run on the blocking pool, because it waits for the status read before it
    // replies.
    router.register_command(cmd::enrich_status::command_name, &enrich_status, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
