/*
 * Recognises log files by name and lists them for display or collection with the most recently
 * written first. Entries that are not regular files, or whose size or time cannot be read, are
 * left out, and an unreadable folder gives an empty list.
 */
#include "zuno/core/logger/log_files.hpp"

#include <algorithm>
#include <chrono>

namespace zuno::core::logger {

bool is_log_file_name(std::string_view name) {
    // The pruning uses this test too, so loosening it widens what may be deleted. Anything may
    // stand in the middle: "zunolog" and "zuno-old.log" both pass.
    return name.size() >= 4 && name.starts_with("zuno") && name.ends_with("log");
}

std::vector<LogFileEntry> list_log_files(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    struct Timed {
        LogFileEntry entry;
        fs::file_time_type written;
    };
    std::vector<Timed> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return {};
    }
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        std::error_code entry_ec;
        // Names are bytes here; the byte comparison equals a comparison of the name with bad
        // bytes replaced, since "zuno" and "log" are ASCII.
        if (!is_log_file_name(it->path().filename().native())) {
            continue;
        }
        // Does not follow a symbolic link, so links are left out even when they lead to a regular
        // file.
        auto status = it->symlink_status(entry_ec);
        if (entry_ec || !fs::is_regular_file(status)) {
            continue;
        }
        auto size = it->file_size(entry_ec);
        if (entry_ec) {
            continue;
        }
        auto written = it->last_write_time(entry_ec);
        if (entry_ec) {
            continue;
        }
        found.push_back({{it->path(), size}, written});
    }
    // Sorted by last write, unlike the pruning, which goes by creation time. Files with equal
    // times keep the order in which the folder gave them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Timed& a, const Timed& b) { return a.written > b.written; });
    std::vector<LogFileEntry> entries;
    entries.reserve(found.size());
    for (auto& t : found) {
        entries.push_back(std::move(t.entry));
    }
    return entries;
}

}  // namespace zuno::core::logger
