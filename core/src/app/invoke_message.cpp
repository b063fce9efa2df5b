#include "app/invoke_message.hpp"

namespace zuno::core::app {

std::optional<InvokeMessage> parse_invoke_message(std::string_view text) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    auto secret = doc.find("secret");
    auto command = doc.find("command");
    auto args = doc.find("args");
    if (secret == doc.end() || !secret->is_string() || command == doc.end() ||
        !command->is_string() || args == doc.end() || !args->is_object()) {
        return std::nullopt;
    }
    return InvokeMessage{secret->get<std::string>(), command->get<std::string>(), std::move(*args)};
}

std::string reply_text(const InvokeOutcome& outcome) {
    nlohmann::json reply = {{"ok", outcome.ok}, {outcome.ok ? "value" : "error", outcome.value}};
    return reply.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace zuno::core::app
