/*
 * Sleeps until a clock reaches a deadline, either by short naps that re-read the clock or, for the
 * steady clock, in one sleep.
 */
#include "zuno/core/runtime/clock.hpp"

#include <algorithm>
#include <thread>

namespace zuno::core::runtime {

namespace {
constexpr auto kClockNap = std::chrono::milliseconds(20);
}  // namespace

void Clock::sleep_until(TimePoint deadline) const {
    // With 50 ms left on a clock in step with real time, the naps are about 20, 20 and 10 ms; a
    // clock that is moved forward is noticed within one nap.
    for (auto at = now(); at < deadline; at = now()) {
        std::this_thread::sleep_for(std::min<TimePoint::duration>(deadline - at, kClockNap));
    }
}

void SteadyClock::sleep_until(TimePoint deadline) const {
    std::this_thread::sleep_until(deadline);
}

}  // namespace zuno::core::runtime
