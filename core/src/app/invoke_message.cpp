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
    // The page reads this with JSON.parse, never as code, so the value's text goes in as it is.
    const std::string_view value = outcome.json.empty() ? std::string_view("null") : outcome.json;
    std::string text = outcome.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)";
    text.append(value).append("}");
    return text;
}

}  // namespace zuno::core::app
