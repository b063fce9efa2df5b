/*
 * Answers whether the launch asked for safe mode or automation, by exact match on the arguments or
 * the environment.
 */
#include "zuno/core/app/safe_mode.hpp"

#include <algorithm>

namespace zuno::core::app {
namespace {

// Whether an argument after the program path is exactly `name`.
bool has_argument(std::span<const std::string> args, std::string_view name) {
    // `subspan(1)` on an empty span is undefined, so this check must stay ahead of it.
    if (args.empty()) {
        return false;
    }
    return std::ranges::any_of(args.subspan(1), [name](const std::string& a) { return a == name; });
}

}  // namespace

bool has_safe_mode_argument(std::span<const std::string> args) {
    return has_argument(args, "--safe-mode");
}

bool has_automation_argument(std::span<const std::string> args) {
    return has_argument(args, "--automation");
}

bool safe_mode_at_start(const EnvLookup& env, std::span<const std::string> args) {
    // Just the exact value "1" counts. With "0" or "true" the arguments still decide, so the
    // variable cannot cancel `--safe-mode`.
    if (auto value = env("ZUNO_SAFE_MODE"); value && *value == "1") {
        return true;
    }
    return has_safe_mode_argument(args);
}

}  // namespace zuno::core::app
