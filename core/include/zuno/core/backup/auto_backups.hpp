#pragma once
// The automatic backups: "zuno-data-YYYY-MM-DD.json" files in the backups folder, one written
// when the newest is a week old or there is none, then the oldest deleted so that eight remain.
// Files without such a canonical name (ledger snapshots, backups saved by hand, links and
// folders named like one) are never counted or deleted.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/ledger/dated_file_names.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::backup {

// How many automatic backups a prune leaves, and after how many days the next one is due.
inline constexpr std::uint32_t kAutoBackupKeep = 8;
inline constexpr std::uint32_t kAutoBackupEveryDays = 7;

using AutoBackupEntry = ledger::DatedFile;

// "zuno-data-" + the day as %Y-%m-%d + ".json".
std::string auto_backup_file_name(std::chrono::year_month_day day);

// The canonical automatic backups of `folder`, oldest first; a folder that cannot be listed
// gives an empty list. Blocking; never fails.
std::vector<AutoBackupEntry> list_auto_backups(const std::filesystem::path& folder);

// Due when the backups folder holds none, or the newest is `kAutoBackupEveryDays` or more
// calendar days before `today`; a refused folder path is not due. Blocking.
bool auto_backup_due(const ipc::AppFolders& folders, std::chrono::year_month_day today);

// Writes `bytes` as the day's backup through a temporary file (making the backups folder again
// when it has gone), then deletes the oldest backups beyond `kAutoBackupKeep` with `remove`.
// Failures are BACKUP_SNAPSHOT_FAILED, warning: "The backups folder path was rejected", "Could
// not write the automatic backup" (nothing deleted), "Could not delete an old automatic backup"
// (the new file stays). Blocking.
std::expected<void, domain::AppError> trim_auto_backups(ipc::AppFolders folders, std::string bytes,
                                                        std::chrono::year_month_day day,
                                                        const RemoveAppFile& remove);

enum class WeeklyBackupOutcome { Written, NotDue };

// Under the backup lock, with one day for the whole run: the due check, the export (with the
// history when the library setting `autoBackupHistory` is on), the write and the prune. A due
// check that throws counts as not due; a write that throws is "The automatic backup task
// failed". Blocking: run it on the blocking pool.
std::expected<WeeklyBackupOutcome, domain::AppError> run_weekly_backup(BackupService& service);

}  // namespace zuno::core::backup
