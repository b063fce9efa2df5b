// enrich_status.
#include <utility>

#include "zuno/core/commands/online/enrich_commands.hpp"
#include "zuno/core/enrich/enrich_status.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/matching.hpp"

namespace zuno::core::ipc {
namespace {

CommandResult enrich_status(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->enrich) {
        return std::unexpected(PlainRejection{missing_state_text("enrich", call.command())});
    }
    auto status = enrich::read_enrich_status(*(*state)->enrich);
    if (!status) {
        return std::unexpected(std::move(status.error()));
    }
    return JsonReply{domain::wire::write_json(*status)};
}

}  // namespace

void register_enrich_commands(IpcRouter& router) {
    router.register_command(cmd::enrich_status::command_name, &enrich_status, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
