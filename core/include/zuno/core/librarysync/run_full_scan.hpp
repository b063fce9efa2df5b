#pragma once
// The full-scan step of a root's sync loop: the scan itself, then its finish: the run and its
// issues recorded, `library:changed` and a cover cache trim when the library changed,
// `library:scan-complete` when announced, the library ledger brought up to date and the day's
// ledger snapshot written when the ledger changed. A blocking function on the root's service
// thread; never fails: every failure after the scan is logged and skipped.
#include <functional>

#include "zuno/core/ledger/daily_snapshot.hpp"
#include "zuno/core/ledger/local_day_clock.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::librarysync {

// What tests replace; the defaults are the program's own.
struct FullScanParts {
    // The scan; empty: `scan_library_root` with `scan`.
    std::function<ScanSummary(ScanProgressReporter&, const runtime::CancellationToken&)> run_scan;
    ScanParts scan;
    // The duration's clock and the progress throttle's; none: the steady clock.
    const runtime::Clock* clock = nullptr;
    // Today's local date for the snapshot; none: the system clock in the system's zone.
    const ledger::LocalDayClock* today = nullptr;
    // The snapshot writer; empty: `write_ledger_snapshot`.
    ledger::LedgerSnapshotTask write_snapshot;
    // Starts the cover cache trim; empty: `spawn_cover_cache_trim` of the syncer.
    std::function<void()> spawn_trim;
};

// `announce`: on for the first scan of a service run (progress and `library:scan-complete`),
// off for the periodic rescans. A scan cancelled by `cancel` is dropped: nothing is recorded,
// emitted, trimmed or synchronised.
void run_full_scan(const LibrarySyncer& syncer, const RootSyncConfig& config,
                   const runtime::CancellationToken& cancel, bool announce,
                   const FullScanParts& parts = {});

// Whole milliseconds from `start` to `end`: 0 for a clock that went backwards.
std::int64_t elapsed_whole_ms(runtime::Clock::TimePoint start,
                              runtime::Clock::TimePoint end) noexcept;

}  // namespace zuno::core::librarysync
