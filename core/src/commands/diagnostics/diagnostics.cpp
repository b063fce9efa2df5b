#include "zuno/core/commands/diagnostics/diagnostics_commands.hpp"

#include "zuno/core/diagnostics/ui_messages.hpp"
#include "zuno/core/ipc/declarations/diagnostics.hpp"

namespace zuno::core::ipc {

namespace {

// An error or warning of the interface, written into the program's log so that it is in the
// diagnostics file like one from the core. Its budget is the application's own, made on first
// use, so the page can report before the services are up.
CommandResult log_ui_message(CommandCall& call) {
    auto level = call.arg(cmd::log_ui_message::level);
    if (!level) {
        return std::unexpected(std::move(level.error()));
    }
    auto message = call.arg(cmd::log_ui_message::message);
    if (!message) {
        return std::unexpected(std::move(message.error()));
    }
    auto limiter = call.app().states().find_or_create<diagnostics::UiMessageLimiter>();
    diagnostics::log_ui_message(*limiter, *level, *message);
    return json_null();
}

}  // namespace

void register_diagnostics_commands(IpcRouter& router) {
    router.register_command("log_ui_message", log_ui_message);
}

}  // namespace zuno::core::ipc
