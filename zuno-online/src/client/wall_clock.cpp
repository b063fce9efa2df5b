/*
 * Reads the system's real-time clock as whole milliseconds since the Unix epoch, with 0 for a
 * failed reading.
 */
#include "zuno/online/client/wall_clock.hpp"

#include <time.h>

#include <limits>

namespace zuno::online {

// Fractions of a millisecond are dropped: 2 s and 1,999,999 ns give 2001. A negative part gives 0,
// and a sum too large for the type gives its maximum.
std::int64_t wall_clock_ms(std::int64_t seconds, std::int64_t nanoseconds) noexcept {
    if (seconds < 0 || nanoseconds < 0) {
        return 0;
    }
    std::int64_t ms = 0;
    if (__builtin_mul_overflow(seconds, std::int64_t{1000}, &ms) ||
        __builtin_add_overflow(ms, nanoseconds / 1'000'000, &ms)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return ms;
}

std::int64_t SystemClock::now_ms() const {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return 0;
    }
    return wall_clock_ms(now.tv_sec, now.tv_nsec);
}

}  // namespace zuno::online
