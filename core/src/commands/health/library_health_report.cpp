// library_health_report.
#include "zuno/core/commands/health/health_commands.hpp"
#include "zuno/core/health/library_health.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/library_health.hpp"

namespace zuno::core::ipc {

namespace {

// Takes no arguments and only reads: the report is loaded from the store on each call, so it
// reflects the rows as they are now.
CommandResult library_health_report(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto report = health::load_health_report(*(*state)->store);
    if (!report) {
        return std::unexpected(std::move(report.error()));
    }
    return JsonReply{domain::wire::write_json(*report)};
}

}  // namespace

// The blocking pool is requested because loading the report works on the store.
void register_health_report_command(IpcRouter& router) {
    router.register_command(cmd::library_health_report::command_name, &library_health_report,
                            BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
