#pragma once
// LogLevel: the verbosity of the log file, chosen in the advanced settings. It drives the
// logger's filter. Held as a one-byte tag (the variant's position); on the wire its lower-case
// name.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuno::domain::settings {

// Verbosity of the log file. Drives the tracing filter.
enum class LogLevel : std::uint8_t { Error = 0, Warn = 1, Info = 2, Debug = 3, Trace = 4 };

inline constexpr LogLevel kDefaultLogLevel = LogLevel::Info;

// "error", "warn", "info", "debug" or "trace".
std::string_view log_level_wire_name(LogLevel level);

// The wire name back to the level; exact lower-case names only ("DEBUG" is refused).
std::optional<LogLevel> parse_log_level(std::string_view text);

}  // namespace zuno::domain::settings

namespace zuno::domain {
using settings::LogLevel;
}  // namespace zuno::domain
