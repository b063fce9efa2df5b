#include "zuno/core/app/safe_mode.hpp"

#include <algorithm>

namespace zuno::core::app {

bool has_safe_mode_argument(std::span<const std::string> args) {
    if (args.empty()) {
        return false;
    }
    return std::ranges::any_of(args.subspan(1),
                               [](const std::string& a) { return a == "--safe-mode"; });
}

bool safe_mode_at_start(const EnvLookup& env, std::span<const std::string> args) {
    if (auto value = env("ZUNO_SAFE_MODE"); value && *value == "1") {
        return true;
    }
    return has_safe_mode_argument(args);
}

}  // namespace zuno::core::app
