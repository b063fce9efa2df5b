// crash_report_get: the kept crash report for the crash prompt, redacted.
#include "ipc/store_command.hpp"
#include "zuno/core/commands/diagnostics/crash_commands.hpp"
#include "zuno/core/crash/crash_report_text.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

// Replies with the crash report's text, built with the help of the home folder sources, or with
// null when there is no notice, it is not offered, it holds no report, or no text could be built.
// Only a missing app state is an error.
CommandResult crash_report_get(CommandCall& call, const HomeFolderSources& home) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    const auto& notice = (*state)->crash_notice;
    if (!notice || !notice->offered.load() || !notice->report) {
        return json_null();
    }
    auto report = build_crash_report_text(**state, home);
    if (!report) {
        return json_null();
    }
    return json_value(domain::wire::to_json(*report));
}

}  // namespace

void register_crash_commands(IpcRouter& router, HomeFolderSources home) {
    // The sources move into the handler, which owns them for as long as it is registered.
    register_store_command(router, "crash_report_get", [home = std::move(home)](CommandCall& call) {
        return crash_report_get(call, home);
    });
}

}  // namespace zuno::core::ipc
