// get_ledger_info.
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include "zuno/core/commands/ledger/ledger_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/domain/ledger_info_dto.hpp"
#include "zuno/store/ledger.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

domain::AppError snapshot_listing_task_failed(std::string cause) {
    return attach_error_source(domain::AppError("DB_LEDGER_READ_FAILED", domain::Severity::Warning,
                                                "The snapshot listing task failed"),
                               std::move(cause));
}

domain::LedgerInfoDto ledger_info_of(const store::LedgerCounts& counts,
                                     const std::vector<ledger::LedgerSnapshotEntry>& snapshots) {
    domain::LedgerInfoDto info;
    info.total = counts.total;
    info.present = counts.present;
    info.missing = counts.missing + counts.forgotten;
    info.snapshot_count = snapshots.size() > std::numeric_limits<std::uint32_t>::max()
                              ? std::numeric_limits<std::uint32_t>::max()
                              : static_cast<std::uint32_t>(snapshots.size());
    if (!snapshots.empty()) {
        // A snapshot's day has no zone: it is read as midnight UTC.
        const std::chrono::sys_days day{snapshots.back().day};
        info.last_snapshot_at_ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(day.time_since_epoch()).count();
    }
    return info;
}

// The counts on the call's worker, then the listing on the blocking pool, which answers.
CommandResult get_ledger_info(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto counts = store::read_ledger_counts(*(*state)->store);
    if (!counts) {
        return std::unexpected(store::store_error_to_app_error(std::move(counts.error())));
    }
    auto reply = call.defer();
    auto app_state = *state;
    const bool posted =
        app_state->library_sync->runtime->blocking().post([reply, app_state, counts = *counts] {
            try {
                // A backups path that the checked join refuses lists as empty.
                auto backups = ledger::backups_folder_path(*app_state->folders);
                auto snapshots = backups ? ledger::list_ledger_snapshots(*backups)
                                         : std::vector<ledger::LedgerSnapshotEntry>{};
                reply.answer(json_value(domain::wire::to_json(ledger_info_of(counts, snapshots))));
            } catch (const std::exception& failure) {
                reply.answer(std::unexpected(snapshot_listing_task_failed(failure.what())));
            }
        });
    if (!posted) {
        reply.answer(std::unexpected(snapshot_listing_task_failed("the blocking pool is closed")));
    }
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

void register_ledger_info_command(IpcRouter& router) {
    // The counts are a store read: not on an async worker.
    router.register_command("get_ledger_info", &get_ledger_info, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
