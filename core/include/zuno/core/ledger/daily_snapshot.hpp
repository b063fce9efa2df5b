#pragma once
// The daily snapshot decision at the end of a scan, after a ledger synchronisation that answered
// a count: unless the count is 0, the local day already has its snapshot, or the `backups`
// folder cannot be resolved (skipped silently), read every ledger row and write the day's
// snapshot on the blocking pool, waiting for it. Outcomes are logged under
// `zuno_lib::librarysync`, never reported: "Could not read the ledger for a snapshot",
// "Wrote the daily ledger snapshot" (DEBUG), "Could not write the ledger snapshot",
// "The ledger snapshot task failed".
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <vector>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/ledger/local_day_clock.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/store/ledger.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::core::ledger {

// The snapshot task: `write_ledger_snapshot` unless a test stands in for it.
using LedgerSnapshotTask = std::function<std::expected<void, domain::AppError>(
    ipc::AppFolders, std::vector<store::LedgerRow>, std::uint32_t, std::chrono::year_month_day)>;

struct DailySnapshotContext {
    const ipc::AppFolders& folders;
    store::SyncStore& store;
    runtime::BlockingPool& pool;
    const LocalDayClock& clock;
    std::uint32_t keep = 30;  // the `ledgerSnapshotsKeep` the sync holds
    LedgerSnapshotTask task;  // empty: write_ledger_snapshot
};

void snapshot_ledger_if_due(std::uint64_t changed_rows, const DailySnapshotContext& context);

}  // namespace zuno::core::ledger
