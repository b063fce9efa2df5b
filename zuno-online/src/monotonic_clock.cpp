#include "zuno/online/monotonic_clock.hpp"

#include <condition_variable>
#include <mutex>

#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

bool SteadyMonotonicClock::sleep_for(Duration span, std::stop_token stop) const {
    if (stop.stop_requested()) {
        return false;
    }
    // A wait on a private condition: only the stop token wakes it before the span is over.
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = TimePoint(
        saturating_add(std::chrono::duration_cast<Duration>(start.time_since_epoch()), span));
    woken.wait_until(lock, stop, deadline, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace zuno::online
