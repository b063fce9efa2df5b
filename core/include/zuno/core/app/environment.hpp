#pragma once
// Reading environment variables through a function, so that start-up decisions can be tested
// with an environment of the test's own.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::core::app {

// One environment variable; nothing when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
EnvLookup process_environment();

}  // namespace zuno::core::app
