/*
 * Translates log levels to and from their lower-case names, with the enum's numeric value as the
 * table index.
 */
#include "zuno/domain/log_level.hpp"

#include <array>

namespace zuno::domain::settings {
namespace {
constexpr std::array<std::string_view, 5> kNames{"error", "warn", "info", "debug", "trace"};
}

std::string_view log_level_wire_name(LogLevel level) {
    auto index = static_cast<std::size_t>(level);
    // A value beyond the table reads as `info`.
    return index < kNames.size() ? kNames[index] : kNames[2];
}

std::optional<LogLevel> parse_log_level(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact: `warn` is accepted, `WARN` is not.
        if (kNames[i] == text) {
            return static_cast<LogLevel>(i);
        }
    }
    return std::nullopt;
}

}  // namespace zuno::domain::settings
