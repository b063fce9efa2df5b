/*
 * Deletes the oldest log files to make room for a new day's file. prune_log_folder gathers the
 * regular files whose names pass is_log_file_name, sorts them by file_creation_time and removes
 * from the front. File system errors are not returned to the caller, which can go on to open its
 * file whatever happened here.
 */
#include "logger/daily_prune.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "zuno/core/logger/log_files.hpp"

namespace zuno::core::logger {
namespace {
std::chrono::nanoseconds to_ns(const struct statx_timestamp& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}
}  // namespace

std::chrono::nanoseconds file_creation_time(const std::filesystem::path& path) {
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &st) != 0) {
        // A file that cannot be examined gets time zero, so it sorts as the oldest and is among
        // the first to go.
        return std::chrono::nanoseconds::zero();
    }
    // Asking for the birth time does not mean getting it; the returned mask tells whether the
    // field was filled.
    if ((st.stx_mask & STATX_BTIME) != 0) {
        return to_ns(st.stx_btime);
    }
    return to_ns(st.stx_mtime);
}

void prune_log_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        fmt::print(stderr, "zuno: could not read the log folder {}: {}\n", folder.string(),
                   ec.message());
        return;
    }
    struct Aged {
        std::filesystem::path path;
        std::chrono::nanoseconds created;
    };
    std::vector<Aged> files;
    for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        std::error_code entry_ec;
        // The entry itself is examined, not what it points to, so a symbolic link is neither
        // counted nor deleted.
        if (!is_log_file_name(it->path().filename().native()) ||
            !std::filesystem::is_regular_file(it->symlink_status(entry_ec)) || entry_ec) {
            continue;
        }
        files.push_back({it->path(), file_creation_time(it->path())});
    }
    if (files.size() < kDailyMaxFiles) {
        return;
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const Aged& a, const Aged& b) { return a.created < b.created; });
    // One place is kept for the coming file: 9 files give 9 - 6 = 3 to delete, 7 give 1. The early
    // return above keeps this unsigned subtraction from wrapping.
    std::size_t excess = files.size() - (kDailyMaxFiles - 1);
    for (std::size_t i = 0; i < excess; ++i) {
        std::error_code rm_ec;
        if (!std::filesystem::remove(files[i].path, rm_ec) || rm_ec) {
            fmt::print(stderr, "zuno: could not delete the old log file {}: {}\n",
                       files[i].path.string(), rm_ec ? rm_ec.message() : "it has vanished");
        }
    }
}

}  // namespace zuno::core::logger
