#pragma once
// The switches of the first instance's own command line: safe mode (the custom theme and the
// user stylesheet are left out for this run) and the testing switch `--automation`.
#include <span>
#include <string>

#include "zuno/core/app/environment.hpp"

namespace zuno::core::app {

// On when ZUNO_SAFE_MODE is exactly "1", or else when an argument after the program path is
// exactly "--safe-mode".
bool safe_mode_at_start(const EnvLookup& env, std::span<const std::string> args);

// Whether an argument after the program path is exactly "--safe-mode".
bool has_safe_mode_argument(std::span<const std::string> args);

// Whether an argument after the program path is exactly "--automation": the web view may then
// be driven by a WebDriver session (tests only; never passed by the program's own scripts).
bool has_automation_argument(std::span<const std::string> args);

}  // namespace zuno::core::app
