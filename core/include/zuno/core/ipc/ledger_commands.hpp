#pragma once
// The Ledger section's commands: get_ledger_info (the ledger's counts and its daily snapshots)
// and export_ledger (the ledger written where the user picks in the save dialog). Neither holds
// a worker while it waits on a dialog or on file work.
#include <atomic>
#include <memory>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/ledger/local_day_clock.hpp"

namespace zuno::core::ipc {

// What the ledger commands keep between calls.
struct LedgerCommandsState {
    // Set while an export runs, from its claim before the dialog to its last step.
    std::atomic<bool> export_busy{false};
    // The local day of the suggested export name.
    ledger::LocalDayClock clock;
};

// Registers both commands; they use the managed LedgerCommandsState, made with the system's
// clock and zone when none is managed.
void register_ledger_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
