#pragma once
// The daily ledger snapshots: "ledger-YYYY-MM-DD.csv" files in the `backups` folder under the
// configuration folder, the whole ledger in the CSV form. The first snapshot ever taken stays,
// and so do the newest up to the keep count; the ones between are deleted. Files that do not
// carry a canonical snapshot name are never listed, counted or deleted.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/fs/file_safety_error.hpp"
#include "zuno/store/ledger.hpp"

namespace zuno::core::ledger {

struct LedgerSnapshotEntry {
    std::chrono::year_month_day day;
    std::string file_name;

    bool operator==(const LedgerSnapshotEntry&) const = default;
};

// "ledger-" + the day as %Y-%m-%d + ".csv".
std::string ledger_snapshot_file_name(std::chrono::year_month_day day);

// The `backups` folder under the configuration folder, through the checked join: a `backups`
// link that leads out of the folder is refused. The listing and the writer both use it.
fs::FsResult<std::filesystem::path> backups_folder_path(const ipc::AppFolders& folders);

// The plain files of the folder whose name is a canonical snapshot name (21 characters, a real
// date, zero-padded), oldest first (by day, then by name). A folder that cannot be listed gives
// an empty list; entries that cannot be read are skipped.
std::vector<LedgerSnapshotEntry> list_ledger_snapshots(const std::filesystem::path& backups);

// Deletes the file at `relative` ("/" between names) under the configuration folder, resolved
// with the safe join. Any failure, an absent file included, is the I/O error naming the path.
fs::FsResult<void> remove_app_file(const ipc::AppFolders& folders, std::string_view relative);

// Deletes, oldest first, the entries between the oldest one and the newest `keep` ones (a keep
// count of 0 acts as 1). The first failed deletion ends the pruning with
// "Could not delete an old ledger snapshot" (LEDGER_SNAPSHOT_FAILED, warning).
std::expected<void, domain::AppError> prune_ledger_snapshots(
    const ipc::AppFolders& folders, std::span<const LedgerSnapshotEntry> entries,
    std::uint32_t keep);

// Writes the day's snapshot of `rows` (replacing a file of that name whole, through a temporary
// file in the same folder), then prunes the folder. Blocking file work. Every failure is
// LEDGER_SNAPSHOT_FAILED, severity warning, with the file-safety error as its source:
// "The backups folder path was rejected", "Could not write the ledger snapshot" or the
// pruning's error, after which the new snapshot stays.
std::expected<void, domain::AppError> write_ledger_snapshot(ipc::AppFolders folders,
                                                            std::vector<store::LedgerRow> rows,
                                                            std::uint32_t keep,
                                                            std::chrono::year_month_day day);

}  // namespace zuno::core::ledger
