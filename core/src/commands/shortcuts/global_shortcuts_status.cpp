// global_shortcuts_status: a sync command answered on the main thread without a task, from the
// last registration's list; it never fails.
#include "zuno/core/commands/shortcuts/shortcut_commands.hpp"
#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/ipc/declarations/shortcuts_timers.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

CommandResult global_shortcuts_status(CommandCall& call) {
    return json_value(
        domain::wire::to_json(integration::shortcuts::global_shortcuts_state(call.app())));
}

}  // namespace

void register_shortcut_commands(IpcRouter& router) {
    router.register_command("global_shortcuts_status", &global_shortcuts_status);
}

}  // namespace zuno::core::ipc
