/*
 * Offers two ways to wake waiting threads, both with deadlines on a replaceable clock. WakeSignal
 * stores one permit that a single waiter uses up, so a signal sent early is not lost. WakeAll
 * raises a generation number that releases those already waiting and leaves nothing for later
 * callers.
 */
#include "zuno/core/runtime/wake_signals.hpp"

#include <algorithm>
#include <chrono>

namespace zuno::core::runtime {

namespace {

// The clock may be a test clock, so the condition variable only naps on the steady clock and
// the deadline is checked against `clock` itself.
constexpr auto kWakeNap = std::chrono::milliseconds(20);

template <class Ready>
WakeResult wait_until_ready(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                            const Clock& clock, std::optional<Clock::TimePoint> deadline,
                            Ready ready) {
    // Readiness is tested before the deadline, so a waiter whose condition holds is Woken even if
    // its time has passed. The loop also absorbs spurious wake-ups.
    while (!ready()) {
        if (!deadline) {
            changed.wait(lock);
            continue;
        }
        const auto now = clock.now();
        if (now >= *deadline) {
            return WakeResult::TimedOut;
        }
        changed.wait_for(lock, std::min<Clock::TimePoint::duration>(*deadline - now, kWakeNap));
    }
    return WakeResult::Woken;
}

}  // namespace

void WakeSignal::notify_one() {
    {
        const std::lock_guard lock(mutex_);
        // The permit is a flag, not a count: three calls before anyone waits release one waiter.
        permit_ = true;
    }
    changed_.notify_one();
}

WakeResult WakeSignal::wait(std::optional<Clock::TimePoint> deadline) {
    std::unique_lock lock(mutex_);
    ++waiting_;
    const auto result =
        wait_until_ready(lock, changed_, *clock_, deadline, [&] { return permit_; });
    --waiting_;
    if (result == WakeResult::Woken) {
        permit_ = false;
    }
    return result;
}

std::size_t WakeSignal::waiting() const {
    const std::lock_guard lock(mutex_);
    // A waiter that is about to take the permit still counts in `waiting_`, so it is left out: two
    // waiters and a fresh permit give 1.
    return permit_ && waiting_ > 0 ? waiting_ - 1 : waiting_;
}

void WakeAll::notify_waiters() {
    {
        const std::lock_guard lock(mutex_);
        ++generation_;
        // The released waiters are taken off here because they wake later. If A is released and B
        // starts waiting before A runs, the count is 1 for B, and A must not lower it.
        waiting_ = 0;
    }
    changed_.notify_all();
}

WakeResult WakeAll::wait(std::optional<Clock::TimePoint> deadline) {
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = generation_;
    ++waiting_;
    const auto result =
        wait_until_ready(lock, changed_, *clock_, deadline, [&] { return generation_ != seen; });
    if (generation_ == seen) {
        --waiting_;  // timed out: no notification took it off the count
    }
    return result;
}

std::size_t WakeAll::waiting() const {
    const std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace zuno::core::runtime
