#pragma once
// The background enrichment worker: one loop on a thread of its own and its steps on a second
// one, both at a lower scheduling priority for their whole life and outside the runtime's
// pools, so that the runtime's stop at exit never waits for them. No shutdown step stops the
// worker; the exit raises its stop flag just before the runtime stops.
#include <chrono>
#include <memory>

#include "zuno/core/enrich/enrich_shared.hpp"

namespace zuno::core::enrich {

// The loop; returns only once the stop flag is raised. Steps go through `shared.steps`.
void enrich_worker(const std::shared_ptr<EnrichShared>& shared);

// Starts the loop's and the step's threads and lets go of them.
void spawn_enrich_task(std::shared_ptr<EnrichShared> shared);

// Raises the stop flag, wakes the loop and asks the running step to stop. Never blocks.
void stop_enrich_worker(EnrichShared& shared);

// Waits, at most `limit`, until both threads have returned.
bool wait_enrich_worker_ended(EnrichShared& shared, std::chrono::milliseconds limit);

}  // namespace zuno::core::enrich
