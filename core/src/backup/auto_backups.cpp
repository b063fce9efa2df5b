/*
 * Keeps dated automatic backups in the backups folder. `auto_backup_due` compares today with the
 * newest file's date, and `trim_auto_backups` writes the day's file and then deletes the oldest
 * beyond the number kept. Prefix and suffix tell these files from others in the folder, and naming
 * and listing must use the same pair or written backups would not be found again.
 */
#include "zuno/core/backup/auto_backups.hpp"

#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::core::backup {

namespace {

constexpr std::string_view kAutoBackupPrefix = "zuno-data-";
constexpr std::string_view kAutoBackupSuffix = ".json";

// BACKUP_SNAPSHOT_FAILED with the file-safety error (and its system error) as the source.
domain::AppError auto_backup_error(std::string message, const fs::FileSafetyError& cause) {
    domain::AppError error("BACKUP_SNAPSHOT_FAILED", domain::Severity::Warning, std::move(message));
    return attach_error_source(std::move(error), fs::to_app_error(cause).source());
}

}  // namespace

std::string auto_backup_file_name(std::chrono::year_month_day day) {
    return ledger::dated_file_name(kAutoBackupPrefix, day, kAutoBackupSuffix);
}

std::vector<AutoBackupEntry> list_auto_backups(const std::filesystem::path& folder) {
    return ledger::list_dated_files(folder, kAutoBackupPrefix, kAutoBackupSuffix);
}

// A rejected folder path answers false, as there is nowhere to write, while a folder without
// automatic backups answers true at once. The newest entry is taken from the back, which relies on
// the list running from oldest to newest.
bool auto_backup_due(const ipc::AppFolders& folders, std::chrono::year_month_day today) {
    const auto backups = ledger::backups_folder_path(folders);
    if (!backups)
        return false;
    const auto entries = list_auto_backups(*backups);
    if (entries.empty())
        return true;
    // Whole calendar days; a newest backup dated after today is not due.
    const auto age = std::chrono::sys_days(today) - std::chrono::sys_days(entries.back().day);
    return age.count() >= std::int64_t{kAutoBackupEveryDays};
}

// The new file is written before anything is deleted, so a failed write costs no older backup. An
// error from a deletion therefore comes after the new backup is already in place. A second run on
// one day uses the same file name.
std::expected<void, domain::AppError> trim_auto_backups(ipc::AppFolders folders, std::string bytes,
                                                        std::chrono::year_month_day day,
                                                        const RemoveAppFile& remove) {
    const auto backups = ledger::backups_folder_path(folders);
    if (!backups)
        return std::unexpected(
            auto_backup_error("The backups folder path was rejected", backups.error()));
    // Like the ledger's snapshots in the same folder, a folder that has gone is made again.
    if (auto written = fs::write_json_file_atomic(folders.config,
                                                  "backups/" + auto_backup_file_name(day), bytes);
        !written)
        return std::unexpected(
            auto_backup_error("Could not write the automatic backup", written.error()));
    bytes.clear();
    const auto entries = list_auto_backups(*backups);
    // Also guards the unsigned subtraction below, which would wrap if fewer files existed than are
    // kept.
    if (entries.size() <= kAutoBackupKeep)
        return {};
    // Deletes from the front, the oldest end: with 5 entries and 3 to keep, indexes 0 and 1 go.
    // The first failure stops the loop and leaves the rest for a later run.
    for (std::size_t i = 0; i < entries.size() - kAutoBackupKeep; ++i) {
        if (auto removed = remove(folders, "backups/" + entries[i].file_name); !removed)
            return std::unexpected(
                auto_backup_error("Could not delete an old automatic backup", removed.error()));
    }
    return {};
}

}  // namespace zuno::core::backup
