#pragma once
// The per-service rate limiter: one slot per service, each paced on its own by a generic cell
// rate algorithm, so that no service is asked faster than its own pace and a busy service never
// delays another.
//
// A slot keeps `tat`, the theoretical arrival time of the service's next request, measured from
// the limiter's start; it only moves forward. With `burst` b, b requests to an idle service go
// at once and then one per `interval`. There is no queue: calls that wait each sleep for their
// own wait and try again, and whichever comes first after its time takes the turn. The lock is
// held for one slot's arithmetic, never across a sleep. A name without a slot is never delayed.
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "zuno/online/monotonic_clock.hpp"
#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

// One service's pace, from the client's service list.
struct ServicePace {
    std::string_view name;
    Duration interval;
    std::uint32_t burst = 1;
};

struct LimiterSlot {
    Duration interval;
    // interval × (burst − 1): how far ahead of its pace a service may run.
    Duration tolerance;
    Duration tat{0};
};

// The slot of a pace (tolerance zero for a burst of 0 or 1; saturating).
LimiterSlot make_limiter_slot(const ServicePace& pace) noexcept;

// `wait_for_turn` was ended by its stop token; nothing was booked.
struct TurnStopped {};

// `Mutex` is std::mutex; a benchmark may put a measuring lock in its place.
template <class Mutex>
class BasicRateLimiter {
  public:
    // One slot per service, `tat` zero, the start taken now. `clock` must outlive the limiter.
    BasicRateLimiter(std::span<const ServicePace> services, const MonotonicClock& clock);
    // The same, with the lock made from `mutex_argument` (a measuring lock's record).
    template <class MutexArgument>
    BasicRateLimiter(std::span<const ServicePace> services, const MonotonicClock& clock,
                     MutexArgument&& mutex_argument)
        : clock_(clock), start_(clock.now()), mutex_(std::forward<MutexArgument>(mutex_argument)) {
        add_slots(services);
    }

    BasicRateLimiter(const BasicRateLimiter&) = delete;
    BasicRateLimiter& operator=(const BasicRateLimiter&) = delete;

    // Blocks until the service's next turn is granted and booked; answers the instant of the
    // turn, measured from the limiter's start. A stop requested before or during a wait ends the
    // call at once with `TurnStopped`, and books nothing.
    std::expected<Duration, TurnStopped> wait_for_turn(std::string_view service,
                                                       std::stop_token stop);

    // Moves the service's next turn to at least `wait` from now. Never sleeps.
    void defer_service(std::string_view service, Duration wait);

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };

    void add_slots(std::span<const ServicePace> services);
    LimiterSlot* find_slot(std::string_view service);
    // Time from the start to now, zero if the clock reads earlier.
    Duration elapsed() const;

    const MonotonicClock& clock_;
    MonotonicClock::TimePoint start_;
    Mutex mutex_;
    // Made once in the constructor: looked up without the lock, slots changed under it.
    std::unordered_map<std::string, LimiterSlot, NameHash, std::equal_to<>> slots_;
};

extern template class BasicRateLimiter<std::mutex>;
using RateLimiter = BasicRateLimiter<std::mutex>;

}  // namespace zuno::online
