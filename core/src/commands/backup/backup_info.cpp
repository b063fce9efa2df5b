// get_backup_info.
#include <chrono>
#include <exception>
#include <utility>

#include "zuno/core/backup/auto_backups.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/commands/backup/backup_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/backups.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/domain/backup_ipc_types.hpp"

namespace zuno::core::ipc {
namespace {

// Serves both ways the posted listing can fail: an exception inside the job and a pool that
// refuses it. The cause text rides along as the error's source, apart from the fixed message.
domain::AppError backup_listing_task_failed(std::string cause) {
    return attach_error_source(domain::AppError("BACKUP_SNAPSHOT_FAILED", domain::Severity::Warning,
                                                "The backup listing task failed"),
                               std::move(cause));
}

// Takes the newest backup from the last entry, so `entries` has to come in ascending day order. An
// empty list leaves last_auto_at_ms at the DTO's default.
domain::BackupInfoDto backup_info_of(const std::vector<backup::AutoBackupEntry>& entries) {
    domain::BackupInfoDto info;
    info.auto_count = domain::saturating_u32(entries.size());
    if (!entries.empty()) {
        // The day in the newest name, at 00:00 UTC.
        const std::chrono::sys_days day{entries.back().day};
        // The day count becomes milliseconds: 1970-01-02 is day 1 and gives 86400000.
        info.last_auto_at_ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(day.time_since_epoch()).count();
    }
    info.keep = backup::kAutoBackupKeep;
    info.every_days = backup::kAutoBackupEveryDays;
    return info;
}

// The listing on the blocking pool, which answers.
CommandResult get_backup_info(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // A missing service and a service without a pool both end in the rejection below, before the
    // reply is deferred.
    auto* blocking = (*state)->backups ? (*state)->backups->blocking : nullptr;
    if (blocking == nullptr) {
        return std::unexpected(PlainRejection{missing_state_text("state", "get_backup_info")});
    }
    auto reply = call.defer();
    // The job captures this value and the reply, not `call`, which is only borrowed for the length
    // of this function.
    const auto folder = (*state)->folders->backups;
    const bool posted = blocking->post([reply, folder] {
        try {
            reply.answer(json_value(
                domain::wire::to_json(backup_info_of(backup::list_auto_backups(folder)))));
        } catch (const std::exception& failure) {
            reply.answer(std::unexpected(backup_listing_task_failed(failure.what())));
        }
    });
    // A refused job never runs its lambda, so the deferred reply has to be answered here.
    if (!posted) {
        reply.answer(std::unexpected(backup_listing_task_failed("the blocking pool is closed")));
    }
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

void register_backup_info_command(IpcRouter& router) {
    router.register_command("get_backup_info", &get_backup_info);
}

}  // namespace zuno::core::ipc
