#pragma once
// What the ledger commands keep between calls, in the application's managed state.
#include <atomic>

#include "zuno/core/ledger/local_day_clock.hpp"

namespace zuno::core::ledger {

struct LedgerCommandsState {
    // Set while an export runs, from its claim before the dialog to its last step.
    std::atomic<bool> export_busy{false};
    // The local day of the suggested export name.
    LocalDayClock clock;
};

}  // namespace zuno::core::ledger
