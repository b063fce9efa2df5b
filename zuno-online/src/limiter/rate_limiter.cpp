/*
 * Derives a limiter slot from a service's pace and instantiates the limiter for std::mutex.
 */
#include "zuno/online/limiter/rate_limiter.hpp"

#include "zuno/online/limiter/detail/rate_limiter_impl.hpp"

namespace zuno::online {

LimiterSlot make_limiter_slot(const ServicePace& pace) noexcept {
    // Burst 0 and 1 both give no tolerance; burst 4 gives three intervals.
    const std::uint64_t extra = pace.burst > 1 ? pace.burst - 1 : 0;
    return LimiterSlot{.interval = pace.interval,
                       .tolerance = saturating_mul(pace.interval, extra)};
}

template class BasicRateLimiter<std::mutex>;

}  // namespace zuno::online
