/*
 * Turns a marker file left in the crash folder into a CrashCheck and moves the file aside, so that
 * a later check does not report the same crash again. The marker is probed, read and parsed first,
 * and then renamed to the archive name; when that fails, it is deleted instead. A marker that
 * cannot be read or parsed still counts as a crash, with a placeholder report in place of its
 * contents. Failures go to the log and are not returned to the caller.
 */
#include "zuno/core/crash/crash_marker_check.hpp"

#include <sys/stat.h>

#include "crash/crash_marker_reader.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/strip_invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/checked_read.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::crash {
namespace {

constexpr std::string_view kTarget = "zuno_lib::crash";
constexpr std::string_view kMarkerName = "crash-marker.json";
constexpr std::string_view kArchiveName = "last-crash.json";

// The cut comes before the stripping, so invisible characters count towards the limit and the
// result can be shorter than it.
std::string logged_detail(std::string_view text) {
    return domain::strip_invisible_chars(
        domain::text::first_code_points(text, kCrashDetailLogChars));
}

fs::FsResult<void> archive_marker(const std::filesystem::path& folder) {
    auto source = fs::join_checked_path(folder, kMarkerName);
    if (!source) {
        return std::unexpected(source.error());
    }
    auto destination = fs::join_checked_path(folder, kArchiveName);
    if (!destination) {
        return std::unexpected(destination.error());
    }
    // Runs before the rename, so an error up to this point leaves the marker where it was.
    if (auto inside = fs::ensure_folder_inside_root(folder, destination->parent_path()); !inside) {
        return std::unexpected(inside.error());
    }
    std::error_code ec;
    // On POSIX a rename replaces an existing target, so the archive holds one crash, the latest.
    std::filesystem::rename(*source, *destination, ec);
    if (ec) {
        return std::unexpected(fs::FileSafetyError::io(*source, ec));
    }
    return {};
}

void remove_marker(const std::filesystem::path& folder) {
    auto marker = fs::join_app_path(folder, kMarkerName);
    if (!marker) {
        domain::log::warn(kTarget, "Could not remove the crash marker",
                          {{"error", marker.error().display()}});
        return;
    }
    std::error_code ec;
    // `remove` returns false with a clear `ec` when there was nothing to delete; that case gets an
    // error code of its own so that the log line has a reason to show.
    if (!std::filesystem::remove(*marker, ec) || ec) {
        if (!ec) {
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
        }
        domain::log::warn(kTarget, "Could not remove the crash marker",
                          {{"error", fs::FileSafetyError::io(*marker, ec).display()}});
    }
}

}  // namespace

CrashReport placeholder_crash_report() {
    CrashReport report;
    report.message = kUnreadableCrashMessage;
    return report;
}

CrashCheck check_crash_marker(const std::filesystem::path& crash_folder) {
    auto marker = crash_folder / kMarkerName;
    struct stat st {};
    // `lstat` does not follow a symbolic link, so even a dangling link counts as a marker.
    // Whatever makes the call fail, the answer is a default CrashCheck.
    if (::lstat(marker.c_str(), &st) != 0) {
        return {};
    }

    CrashReport report;
    auto bytes = fs::read_file_capped(marker, kCrashMarkerMaxBytes);
    if (!bytes) {
        domain::log::warn(kTarget, "The crash marker could not be read",
                          {{"error", bytes.error().display()}});
        report = placeholder_crash_report();
    } else if (auto parsed = read_crash_marker(*bytes)) {
        report = std::move(*parsed);
    } else {
        domain::log::warn(kTarget, "The crash marker is not valid JSON",
                          {{"error", parsed.error()}});
        report = placeholder_crash_report();
    }

    // Must follow the read, because the rename takes the file away from `marker`. It also runs for
    // an unreadable marker, which would otherwise be reported again.
    if (auto archived = archive_marker(crash_folder); !archived) {
        domain::log::warn(kTarget, "Could not archive the crash marker",
                          {{"error", archived.error().display()}});
        remove_marker(crash_folder);
    }

    // Logged before the return, which moves `report` away.
    domain::log::warn(
        kTarget, "The previous run ended in a crash",
        {{"version", logged_detail(report.version)}, {"location", logged_detail(report.location)}});
    return CrashCheck{std::move(report), true};
}

}  // namespace zuno::core::crash
