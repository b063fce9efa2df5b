#pragma once
// The time seam of zuno-online, and the one rule for how its calls wait.
//
// Every online call of this component is a blocking function that takes a `std::stop_token`.
// It runs on core's blocking pool or on a task's own thread, never on the async pool's workers
// or the main thread, and core bridges its `runtime::CancellationToken` to the stop token (a
// cancellation requests the stop). A call whose token is stopped returns at once with its own
// "stopped" answer and leaves nothing half booked. zuno-online never sees core's runtime: it
// reads the time and sleeps only through a `MonotonicClock`, so that tests run it in virtual
// time, where a sleep moves the clock instead of waiting.
#include <chrono>
#include <stop_token>

#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

class MonotonicClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~MonotonicClock() = default;
    virtual TimePoint now() const = 0;
    // Sleeps for `span`, or returns as soon as `stop` is requested; true when the whole span was
    // slept, false when the stop ended it (or had been requested before the call).
    virtual bool sleep_for(Duration span, std::stop_token stop) const = 0;
};

// The steady clock and a real sleep.
class SteadyMonotonicClock final : public MonotonicClock {
  public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    bool sleep_for(Duration span, std::stop_token stop) const override;
};

}  // namespace zuno::online
