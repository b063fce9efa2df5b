/*
 * Wraps the process environment in a lookup that reads it afresh on each call and returns a copy,
 * which later environment changes cannot invalidate.
 */
#include "zuno/core/app/environment.hpp"

#include <cstdlib>

namespace zuno::core::app {

EnvLookup process_environment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

}  // namespace zuno::core::app
