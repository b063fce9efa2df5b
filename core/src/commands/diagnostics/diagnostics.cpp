#include "zuno/core/commands/diagnostics/diagnostics_commands.hpp"

#include <array>

#include "zuno/core/diagnostics/ui_messages.hpp"

namespace zuno::core::ipc {

template <>
struct ArgDecoder<diagnostics::UiLogLevel> {
    static constexpr bool kOptional = false;
    static std::expected<diagnostics::UiLogLevel, std::string> decode(const nlohmann::json& value) {
        static constexpr std::array<std::string_view, 2> names = {"warn", "error"};
        static constexpr std::array<diagnostics::UiLogLevel, 2> levels = {
            diagnostics::UiLogLevel::Warn, diagnostics::UiLogLevel::Error};
        return decode_unit_variant<diagnostics::UiLogLevel>(value, names, levels);
    }
};

namespace {

// An error or warning of the interface, written into the program's log so that it is in the
// diagnostics file like one from the core. Its budget is the application's own, made on first
// use, so the page can report before the services are up.
CommandResult log_ui_message(CommandCall& call) {
    auto level = call.arg<diagnostics::UiLogLevel>("level");
    if (!level) {
        return std::unexpected(std::move(level.error()));
    }
    auto message = call.arg<std::string>("message");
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
