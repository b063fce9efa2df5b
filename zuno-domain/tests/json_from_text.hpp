#pragma once
// JSON text to a parsed value for the tests (throws on bad text, as nlohmann::json::parse does).
// Compiled once, so that each test file does not instantiate the JSON parser itself.
#include <string_view>

#include <nlohmann/json.hpp>

namespace zuno::domain {

nlohmann::json json_from_text(std::string_view text);

}  // namespace zuno::domain
