/*
 * Writes one day's snapshot and then removes surplus ones. The rows become a CSV document, which
 * is written under the day's name, and only then is the folder listed and pruned, so a failed
 * write deletes nothing. Each file-system failure is wrapped in one kind of warning error that
 * keeps its cause.
 */
#include <unistd.h>

#include <cerrno>

#include "zuno/core/ledger/ledger_document.hpp"
#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/fs/atomic_write.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::ledger {

namespace {

// LEDGER_SNAPSHOT_FAILED with the file-safety error (and its system error) as the source.
domain::AppError snapshot_error(std::string message, const fs::FileSafetyError& cause) {
    domain::AppError error("LEDGER_SNAPSHOT_FAILED", domain::Severity::Warning, std::move(message));
    return attach_error_source(std::move(error), fs::to_app_error(cause).source());
}

}  // namespace

fs::FsResult<void> remove_app_file(const ipc::AppFolders& folders, std::string_view relative) {
    auto path = fs::join_app_path(folders.config, relative);
    if (!path)
        return std::unexpected(std::move(path.error()));
    // unlink removes a link itself, not its target, and a file that is already gone counts as an
    // error.
    if (::unlink(path->c_str()) != 0)
        return std::unexpected(
            fs::FileSafetyError::io(*path, std::error_code(errno, std::generic_category())));
    return {};
}

// The entries must be sorted oldest first. With 10 entries and `keep` 7, the subspan starts at 1
// and has 10 - 7 - 1 = 2 entries, so 1 and 2 are deleted while 0 and 3 to 9 stay. A `keep` of 0
// counts as 1.
std::expected<void, domain::AppError> prune_ledger_snapshots(
    const ipc::AppFolders& folders, std::span<const LedgerSnapshotEntry> entries,
    std::uint32_t keep) {
    const std::size_t kept = keep == 0 ? 1 : keep;
    // This also guards the unsigned subtraction below, which would wrap around for a short list.
    if (entries.size() <= kept + 1)
        return {};
    // The oldest entry and the newest `kept` ones remain.
    for (const auto& entry : entries.subspan(1, entries.size() - kept - 1)) {
        // The first failure stops the pruning and leaves the remaining surplus files in place.
        if (auto removed = remove_app_file(folders, "backups/" + entry.file_name); !removed)
            return std::unexpected(
                snapshot_error("Could not delete an old ledger snapshot", removed.error()));
    }
    return {};
}

// The parameters are taken by value because this runs as a pool task that owns its data.
std::expected<void, domain::AppError> write_ledger_snapshot(ipc::AppFolders folders,
                                                            std::vector<store::LedgerRow> rows,
                                                            std::uint32_t keep,
                                                            std::chrono::year_month_day day) {
    auto backups = backups_folder_path(folders);
    if (!backups)
        return std::unexpected(
            snapshot_error("The backups folder path was rejected", backups.error()));
    const std::string document = write_ledger_document(domain::LedgerExportFormat::Csv, rows);
    // The helper has JSON in its name, but the text passed to it here is CSV.
    if (auto written = fs::write_json_file_atomic(
            folders.config, "backups/" + ledger_snapshot_file_name(day), document);
        !written)
        return std::unexpected(
            snapshot_error("Could not write the ledger snapshot", written.error()));
    // Listing after the write lets the new file count among those to keep. A pruning error is
    // returned even though the snapshot itself has been written.
    const auto entries = list_ledger_snapshots(*backups);
    return prune_ledger_snapshots(folders, entries, keep);
}

}  // namespace zuno::core::ledger
