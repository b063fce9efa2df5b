/*
 * Sums the sizes of the listed log files, then deletes from the end of the list until count and
 * total are both within their limits. It relies on list_log_files putting the newest first.
 */
#include "logger/startup_trim.hpp"

#include "logger/log_target.hpp"
#include "zuno/core/logger/log_files.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::logger {
namespace {

void warn_not_deleted(const std::filesystem::path& path, std::string error) {
    domain::log::warn(kLoggerTarget, "Could not delete an old log file",
                      {{"error", std::move(error)}, {"path", path.string()}});
}
}  // namespace

void trim_log_folder(const std::filesystem::path& folder) {
    auto entries = list_log_files(folder);
    std::size_t count = entries.size();
    std::uint64_t total = 0;
    for (const auto& e : entries) {
        total += e.size;
    }
    // From the oldest towards the newest; the newest (index 0) is never visited.
    for (std::size_t i = entries.size(); i-- > 1;) {
        // With 9 files of 1 MiB, indexes 8 and 7 are deleted and the loop stops at 7 files. A
        // single file of any size is kept, as the body does not run for it.
        if (count <= kTrimMaxFiles && total <= kTrimMaxBytes) {
            break;
        }
        const auto& entry = entries[i];
        auto joined = fs::join_app_path(folder, entry.path.filename().string());
        if (!joined) {
            warn_not_deleted(entry.path, joined.error().display());
            continue;
        }
        std::error_code ec;
        // remove returns false without an error when the file is already gone, so a code is filled
        // in to give the warning a reason.
        if (!std::filesystem::remove(*joined, ec) || ec) {
            if (!ec) {
                ec = std::make_error_code(std::errc::no_such_file_or_directory);
            }
            warn_not_deleted(*joined, fs::FileSafetyError::io(*joined, ec).display());
            continue;
        }
        count -= 1;
        total = total > entry.size ? total - entry.size : 0;
    }
}

}  // namespace zuno::core::logger
