#pragma once
// The trim of the logs folder at start-up: the oldest log files are deleted while more than 7
// remain or together they hold more than 50 MiB; the newest file is never deleted.
#include <cstdint>
#include <filesystem>

namespace zuno::core::logger {

inline constexpr std::size_t kTrimMaxFiles = 7;
inline constexpr std::uint64_t kTrimMaxBytes = 52'428'800;

// A file that cannot be deleted (or whose name cannot be joined safely) is logged as a warning,
// stays, and still counts.
void trim_log_folder(const std::filesystem::path& folder);

}  // namespace zuno::core::logger
