/*
 * Schedules one delayed run of the weekly backup and logs how it ended. A timer on the runtime
 * waits out the delay, then posts the work to the blocking pool, where run_weekly_backup does it.
 * The service's weekly_stop is checked at both stages, and failures end in the log because the
 * task is detached and has no caller to answer.
 */
#include "zuno/core/backup/weekly_backup_task.hpp"

#include <exception>
#include <vector>

#include "zuno/domain/log.hpp"

namespace zuno::core::backup {

void log_weekly_backup_outcome(
    const std::expected<WeeklyBackupOutcome, domain::AppError>& outcome) {
    if (outcome) {
        // A run that was not due is a normal outcome and leaves no log line.
        if (*outcome == WeeklyBackupOutcome::Written)
            domain::log::info(kWeeklyBackupLogTarget, "Wrote the weekly data backup");
        return;
    }
    std::vector<domain::log::Field> fields{{"error", outcome.error().display()}};
    if (auto chain = outcome.error().source_chain_text(); !chain.empty())
        fields.emplace_back("source", std::move(chain));
    domain::log::warn(kWeeklyBackupLogTarget, "Could not write the weekly data backup",
                      std::move(fields));
}

void spawn_weekly_backup_task(runtime::AsyncRuntime& runtime,
                              std::shared_ptr<BackupService> service,
                              std::chrono::steady_clock::duration delay) {
    // Taken before the call below, because the lambda's capture moves `service` away and the order
    // in which arguments are evaluated is not fixed.
    auto stop = service->weekly_stop.token();
    runtime
        .after(
            delay,
            [&runtime, service = std::move(service)] {
                if (service->weekly_stop.is_cancelled())
                    return;
                // The lock and the file work belong on the blocking pool.
                runtime.blocking().post([service] {
                    // Checked again because the stop may come while the job waits in the pool's
                    // queue.
                    if (service->weekly_stop.is_cancelled())
                        return;
                    try {
                        log_weekly_backup_outcome(run_weekly_backup(*service));
                    } catch (const std::exception& failure) {
                        domain::log::warn(kWeeklyBackupLogTarget,
                                          "Could not write the weekly data backup",
                                          {{"error", failure.what()}});
                    }
                });
            },
            std::move(stop))
        .detach();
}

}  // namespace zuno::core::backup
