#pragma once
// The pruning each time a day's file is opened: with 7 or more log files, the oldest by creation
// time are deleted until 6 remain, so that the new day's file makes at most 7. Failures go to
// the standard error stream; each file is tried once.
#include <chrono>
#include <filesystem>

namespace zuno::core::logger {

inline constexpr std::size_t kDailyMaxFiles = 7;

void prune_log_folder(const std::filesystem::path& folder);

// A file's creation time: its birth time where the file system records one (statx), else its
// last-write time.
std::chrono::nanoseconds file_creation_time(const std::filesystem::path& path);

}  // namespace zuno::core::logger
