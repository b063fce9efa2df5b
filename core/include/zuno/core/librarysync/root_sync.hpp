#pragma once
// One library root's sync service: `run_root_sync` waits 300 ms, probes the root, records it
// online or offline, and while it is online runs `library_sync_loop` (the file-system watcher,
// the start-up full scan, then reported changes in debounced batches, a periodic safety rescan
// and an availability check); while it is offline it probes again every 15 s. It ends only
// when its cancellation token fires.
//
// Both are blocking and run on a thread of their own per running service, started detached by
// whoever spawns the service; probes, walks, listings and reads go to the blocking pool. Every
// wait sleeps on one condition that cancellation, the path channel and the next deadline wake;
// when several sources are ready at once, one is picked at random.
#include <chrono>
#include <functional>

#include "zuno/core/librarysync/apply_path_batch.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/path_channel.hpp"
#include "zuno/core/librarysync/run_full_scan.hpp"
#include "zuno/core/librarysync/sync_intake.hpp"
#include "zuno/core/runtime/cancellation.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::librarysync {

struct RootSyncTimings {
    std::chrono::steady_clock::duration start_delay = std::chrono::milliseconds(300);
    std::chrono::steady_clock::duration offline_wait = std::chrono::seconds(15);
    std::chrono::steady_clock::duration safety_interval = std::chrono::seconds(900);
    std::chrono::steady_clock::duration unwatched_safety_interval = std::chrono::seconds(120);
    std::chrono::steady_clock::duration availability_interval = std::chrono::seconds(15);
    DebounceTimings debounce;
    std::chrono::steady_clock::duration probe_limit = std::chrono::seconds(5);
};

// What tests replace; the defaults are the program's own.
struct RootSyncParts {
    RootSyncTimings timings;
    // The waits' and the batch's clock; none: the steady clock.
    const runtime::Clock* clock = nullptr;
    // Whether the root can be used; empty: `probe_root_reachable` on the syncer's runtime
    // within `timings.probe_limit`.
    std::function<bool(const std::filesystem::path& root)> probe;
    // The full scans' parts.
    FullScanParts scan;
    // The batch apply's parts; an empty probe there is this probe.
    ChangeApplyParts apply;
    // Shown the loop's path channel when it is made.
    std::function<void(const PathChannel&)> observe_channel;
    // Runs a service's body on a detached thread of its own, throwing `std::system_error` as
    // `std::thread` does when no thread can be made; empty: a detached `std::thread`.
    std::function<void(std::function<void()> body)> start_thread;
};

// The loop while the root is reachable. False when it ended because `cancel` fired, true when
// the root became unreachable. The watcher's thread is named "zuno-watch-<root id>".
bool library_sync_loop(const LibrarySyncer& syncer, const RootSyncConfig& config,
                       const runtime::CancellationToken& cancel, const RootSyncParts& parts = {});

// The service's body; returns once `cancel` has fired.
void run_root_sync(const LibrarySyncer& syncer, RootSyncConfig config,
                   runtime::CancellationToken cancel, const RootSyncParts& parts = {});

}  // namespace zuno::core::librarysync
