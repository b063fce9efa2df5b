/*
 * Drives one library root until it is cancelled, alternating between probing and syncing. After a
 * start delay, a reachable root is recorded as online and handed to the sync loop, while an
 * unreachable one is recorded as offline and probed again after a pause. Both pauses end early on
 * cancellation.
 */
#include <random>

#include "librarysync/sync_waits.hpp"
#include "zuno/core/librarysync/root_availability.hpp"
#include "zuno/core/librarysync/root_sync.hpp"

namespace zuno::core::librarysync {

void run_root_sync(const LibrarySyncer& syncer, RootSyncConfig config,
                   runtime::CancellationToken cancel, const RootSyncParts& parts) {
    const runtime::SteadyClock steady;
    const runtime::Clock& clock = parts.clock ? *parts.clock : steady;
    const RootSyncTimings& timings = parts.timings;
    std::mt19937_64 random(random_seed());
    const auto probe = [&] {
        return parts.probe ? parts.probe(config.root)
                           : probe_root_reachable(syncer.runtime, config.root, timings.probe_limit);
    };

    if (wait_cancel_or_deadline(cancel, clock, clock.now() + timings.start_delay, random) ==
        WaitEnd::Cancelled) {
        return;
    }
    while (!cancel.is_cancelled()) {
        if (probe()) {
            record_root_availability(syncer, config, true);
            // The loop returns false when syncing is to end altogether, and true when the root
            // must be probed again.
            if (!library_sync_loop(syncer, config, cancel, parts)) {
                return;
            }
            continue;  // the root went away: probe again at once
        }
        record_root_availability(syncer, config, false);
        if (wait_cancel_or_deadline(cancel, clock, clock.now() + timings.offline_wait, random) ==
            WaitEnd::Cancelled) {
            return;
        }
    }
}

}  // namespace zuno::core::librarysync
