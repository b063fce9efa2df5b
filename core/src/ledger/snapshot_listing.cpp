/*
 * Holds the naming rule of the ledger snapshots, so that the files written and the files listed
 * agree.
 */
#include "zuno/core/ledger/dated_file_names.hpp"
#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::ledger {

namespace {

// Changing the prefix or suffix hides existing snapshots from the listing, and so from pruning.
constexpr std::string_view kSnapshotPrefix = "ledger-";
constexpr std::string_view kSnapshotSuffix = ".csv";

}  // namespace

std::string ledger_snapshot_file_name(std::chrono::year_month_day day) {
    return dated_file_name(kSnapshotPrefix, day, kSnapshotSuffix);
}

fs::FsResult<std::filesystem::path> backups_folder_path(const ipc::AppFolders& folders) {
    // The same folder name is spelled out in the relative paths of the snapshot writer and must
    // match them.
    return fs::join_checked_path(folders.config, "backups");
}

std::vector<LedgerSnapshotEntry> list_ledger_snapshots(const std::filesystem::path& backups) {
    std::vector<LedgerSnapshotEntry> entries;
    for (auto& file : list_dated_files(backups, kSnapshotPrefix, kSnapshotSuffix))
        entries.push_back({file.day, std::move(file.file_name)});
    return entries;
}

}  // namespace zuno::core::ledger
