// run_weekly_backup.
#include <exception>

#include "zuno/core/backup/auto_backups.hpp"
#include "zuno/core/backup/backup_export.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::backup {

namespace {

domain::AppError weekly_task_failed(std::string cause) {
    return attach_error_source(domain::AppError("BACKUP_SNAPSHOT_FAILED", domain::Severity::Warning,
                                                "The automatic backup task failed"),
                               std::move(cause));
}

// The due check as a task of its own would: one that ends without an answer is not due.
bool weekly_backup_due(const ipc::AppFolders& folders, std::chrono::year_month_day today) {
    try {
        return auto_backup_due(folders, today);
    } catch (...) {
        return false;
    }
}

}  // namespace

std::expected<WeeklyBackupOutcome, domain::AppError> run_weekly_backup(BackupService& service) {
    // A restore and this run never overlap: whichever comes second waits.
    const auto guard = service.backup_lock.lock();
    // One day for the due check and the file name, even when midnight passes meanwhile.
    const auto today = service.clock.today();
    if (!weekly_backup_due(*service.folders, today))
        return WeeklyBackupOutcome::NotDue;
    const bool include_history = service.settings->snapshot()->library.auto_backup_history;
    auto bytes = run_backup_export(service, include_history);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    try {
        auto trimmed =
            trim_auto_backups(*service.folders, std::move(*bytes), today, service.remove_file);
        if (!trimmed)
            return std::unexpected(std::move(trimmed.error()));
    } catch (const std::exception& failure) {
        return std::unexpected(weekly_task_failed(failure.what()));
    } catch (...) {
        return std::unexpected(weekly_task_failed("the task ended abnormally"));
    }
    return WeeklyBackupOutcome::Written;
}

}  // namespace zuno::core::backup
