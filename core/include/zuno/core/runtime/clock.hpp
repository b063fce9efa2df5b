#pragma once
// The time source of code whose timing tests must control (quiet windows, rate limits, the
// sleeps of background loops).
#include <chrono>

namespace zuno::core::runtime {

class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // Blocks the calling thread until `now()` has reached `deadline`. The default naps on the
    // steady clock and reads `now()` between naps, so it serves any clock.
    virtual void sleep_until(TimePoint deadline) const;
    void sleep_for(std::chrono::steady_clock::duration span) const { sleep_until(now() + span); }
};

class SteadyClock final : public Clock {
  public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void sleep_until(TimePoint deadline) const override;
};

}  // namespace zuno::core::runtime
