#pragma once
// The weekly backup, once per run: 60 seconds after start the backup runs on the blocking pool
// and its outcome is logged ("Wrote the weekly data backup", or "Could not write the weekly data
// backup" with the error) under the bootstrap's target. Cancelling the service's `weekly_stop`
// ends the wait without a run; a run already writing ends with its rename.
#include <chrono>
#include <expected>
#include <memory>
#include <string_view>

#include "zuno/core/backup/auto_backups.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/runtime/async_runtime.hpp"

namespace zuno::core::backup {

inline constexpr std::chrono::seconds kWeeklyBackupDelay{60};
inline constexpr std::string_view kWeeklyBackupLogTarget = "zuno_lib::app::bootstrap";

// Logs the outcome of one weekly run; a backup that was not due is not logged.
void log_weekly_backup_outcome(const std::expected<WeeklyBackupOutcome, domain::AppError>& outcome);

// Starts the wait; the task holds the service until it ends.
void spawn_weekly_backup_task(runtime::AsyncRuntime& runtime,
                              std::shared_ptr<BackupService> service,
                              std::chrono::steady_clock::duration delay = kWeeklyBackupDelay);

}  // namespace zuno::core::backup
