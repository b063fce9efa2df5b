#pragma once
// The text the page's bridge posts for one call, and the reply text it gets back.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "zuno/core/app/page_link.hpp"

namespace zuno::core::app {

struct InvokeMessage {
    std::string secret;
    std::string command;
    nlohmann::json args;  // always an object
};

// {"secret": text, "command": text, "args": object}; anything else gives nothing.
std::optional<InvokeMessage> parse_invoke_message(std::string_view text);

// {"ok":true,"value":…} or {"ok":false,"error":…}.
std::string reply_text(const InvokeOutcome& outcome);

}  // namespace zuno::core::app
