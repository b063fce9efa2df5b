#pragma once
// The Ledger section's commands: get_ledger_info (the ledger's counts and its daily snapshots)
// and export_ledger (the ledger written where the user picks in the save dialog). Neither holds
// a worker while it waits on a dialog or on file work.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

// Registers both commands; they use the managed ledger::LedgerCommandsState, made with the
// system's clock and zone when none is managed.
void register_ledger_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
