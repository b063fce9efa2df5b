/*
 * Paces callers by booking time on per-service slots. The constructor fills the slot map;
 * afterwards `wait_for_turn` and `defer_service` find a slot and move its `tat` forward under one
 * shared mutex. A waiting call sleeps with the mutex released and holds no booking, so it must
 * compute its wait again on waking.
 */
#pragma once
// The limiter's member definitions. Only rate_limiter.cpp (for std::mutex) and a benchmark that
// puts its own lock in the limiter include this.
#include <algorithm>

#include "zuno/online/limiter/rate_limiter.hpp"

namespace zuno::online {

template <class Mutex>
BasicRateLimiter<Mutex>::BasicRateLimiter(std::span<const ServicePace> services,
                                          const MonotonicClock& clock)
    : clock_(clock), start_(clock.now()) {
    add_slots(services);
}

template <class Mutex>
void BasicRateLimiter<Mutex>::add_slots(std::span<const ServicePace> services) {
    for (const auto& pace : services) {
        // When a name occurs twice, `emplace` keeps the first pace.
        slots_.emplace(std::string(pace.name), make_limiter_slot(pace));
    }
}

template <class Mutex>
LimiterSlot* BasicRateLimiter<Mutex>::find_slot(std::string_view service) {
    auto found = slots_.find(service);
    return found == slots_.end() ? nullptr : &found->second;
}

template <class Mutex>
Duration BasicRateLimiter<Mutex>::elapsed() const {
    const auto now = clock_.now();
    return now > start_ ? std::chrono::duration_cast<Duration>(now - start_) : Duration::zero();
}

template <class Mutex>
std::expected<Duration, TurnStopped> BasicRateLimiter<Mutex>::wait_for_turn(
    std::string_view service, std::stop_token stop) {
    LimiterSlot* slot = find_slot(service);
    while (!stop.stop_requested()) {
        Duration wait;
        {
            std::lock_guard lock(mutex_);
            const Duration now = elapsed();
            if (slot == nullptr) {
                return now;
            }
            // With interval 1 s and tolerance 2 s, an idle slot at 10 s grants three turns, moving
            // `tat` to 11, 12 and 13 s; a fourth call then gets threshold 11 s and waits 1 s.
            const Duration threshold = saturating_sub(slot->tat, slot->tolerance);
            if (threshold <= now) {
                // Without the `max`, idle time would pile up as credit beyond the burst.
                slot->tat = saturating_add(std::max(slot->tat, now), slot->interval);
                return now;
            }
            wait = threshold - now;
        }
        if (!clock_.sleep_for(wait, stop)) {
            break;
        }
    }
    return std::unexpected(TurnStopped{});
}

template <class Mutex>
void BasicRateLimiter<Mutex>::defer_service(std::string_view service, Duration wait) {
    LimiterSlot* slot = find_slot(service);
    if (slot == nullptr) {
        return;
    }
    std::lock_guard lock(mutex_);
    // The tolerance is added because `wait_for_turn` subtracts it: at 10 s, a 30 s wait with
    // tolerance 2 s gives 42 s, hence threshold 40 s.
    const Duration until = saturating_add(saturating_add(elapsed(), wait), slot->tolerance);
    // A shorter deferral must not pull a later `tat` back.
    slot->tat = std::max(slot->tat, until);
}

}  // namespace zuno::online
