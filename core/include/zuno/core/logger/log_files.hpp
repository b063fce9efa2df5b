#pragma once
// The daily log files in the logs folder, as the log start-up trims them and the diagnostics
// export reads them.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zuno::core::logger {

struct LogFileEntry {
    std::filesystem::path path;  // the folder joined with the file's name
    std::uint64_t size;          // bytes
};

// Whether a name counts as a log file's: it begins with "zuno" and ends with "log", compared
// byte for byte (so "zunolog" and "zuno-notes.log" do, "Zuno.log" and "zuno.log.old" do not).
bool is_log_file_name(std::string_view name);

// The regular files (not folders, not symbolic links) of `folder` whose names count as log
// files, newest first by last-write time; equal times keep the listing's order. A folder that
// cannot be read gives an empty list; an entry that cannot be examined is skipped.
std::vector<LogFileEntry> list_log_files(const std::filesystem::path& folder);

}  // namespace zuno::core::logger
