#pragma once
// The background worker's shared record: its host, what it has done since start-up, whether it
// rests, what it looks up now, and its seven fixed timings. One short lock guards the fields
// from `resting_until` to `current`; it is held only to read or change them, never across a
// wait or a lookup. `enrich_status` reads the same fields under the same lock.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "zuno/core/enrich/enrich_host.hpp"
#include "zuno/core/enrich/step_channel.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::enrich {

inline constexpr std::string_view kEnrichLogTarget = "zuno_lib::enrich";
// Failed steps in a row, of any features, that start a rest.
inline constexpr std::uint32_t kFailureLimit = 5;

struct EnrichTimings {
    std::chrono::milliseconds start_delay{30'000};
    std::chrono::milliseconds pause_after_lookup{300};
    std::chrono::milliseconds closed_wait{30'000};
    std::chrono::milliseconds idle_wait{120'000};
    std::chrono::milliseconds rate_limited_pause{2'000};
    std::chrono::milliseconds rest_time{600'000};
    std::chrono::milliseconds gate_poll_interval{200};
};

struct FeatureTally {
    SkipSet skipped;  // subjects whose lookup failed since the set was last emptied
    std::uint32_t found = 0;
    std::uint32_t nothing = 0;
    std::uint32_t failed = 0;
};

// Where the loop is about to wait, for tests that line their steps up with the loop's.
enum class EnrichWait : std::uint8_t {
    StartDelay,
    ClosedGate,
    Rest,
    Pause,
    SwitchedOff,
    RateLimited,
    Idle,
    GatePoll,
    AbandonedStep,  // the loop waits for an abandoned step to return
};
using EnrichWaitObserver = std::function<void(EnrichWait wait, runtime::Clock::TimePoint deadline)>;

struct EnrichShared {
    EnrichShared(std::shared_ptr<EnrichHost> worker_host,
                 std::shared_ptr<const runtime::Clock> worker_clock,
                 EnrichTimings worker_timings = {}, EnrichWaitObserver wait_observer = {})
        : host(std::move(worker_host))
        , timings(worker_timings)
        , clock(std::move(worker_clock))
        , observer(std::move(wait_observer)) {}
    EnrichShared(const EnrichShared&) = delete;
    EnrichShared& operator=(const EnrichShared&) = delete;

    const std::shared_ptr<EnrichHost> host;
    mutable std::mutex lock;
    std::optional<runtime::Clock::TimePoint> resting_until;  // monotonic
    std::array<FeatureTally, 4> tallies;                     // by `EnrichFeature` value
    std::uint64_t turn_start = 0;                            // taken modulo 4
    std::uint32_t failures_in_a_row = 0;
    std::optional<EnrichFeature> current;
    const EnrichTimings timings;
    const std::shared_ptr<const runtime::Clock> clock;

    // The worker's own threads: the exit's stop flag, the step hand-over, and how many of the
    // two threads are still running.
    const EnrichWaitObserver observer;
    std::atomic<bool> stop_requested{false};
    StepChannel steps;
    std::mutex threads_mutex;
    std::condition_variable threads_changed;
    int threads_running = 0;
};

}  // namespace zuno::core::enrich
