/*
 * Remembers the latest declined confirmation and reports how much of the quiet period is left,
 * under a mutex.
 */
#include "zuno/core/online/confirm_gate.hpp"

#include <utility>

namespace zuno::core::online {

ConfirmGate::ConfirmGate(std::shared_ptr<const runtime::Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<runtime::SteadyClock>()) {}

std::optional<std::chrono::nanoseconds> ConfirmGate::confirm_cooldown_remaining() const {
    const auto now = clock_->now();
    const std::lock_guard lock(mutex_);
    if (!last_confirm_declined_at_) {
        return std::nullopt;
    }
    // The clock is read before the lock, so another thread may have stored a later decline; that
    // counts as zero elapsed, not as a negative time.
    const auto elapsed = now > *last_confirm_declined_at_
                             ? std::chrono::nanoseconds(now - *last_confirm_declined_at_)
                             : std::chrono::nanoseconds::zero();
    if (elapsed >= kConfirmQuietPeriod) {
        return std::nullopt;
    }
    return std::chrono::nanoseconds(kConfirmQuietPeriod) - elapsed;
}

void ConfirmGate::record_decline() {
    const auto now = clock_->now();
    const std::lock_guard lock(mutex_);
    last_confirm_declined_at_ = now;
}

}  // namespace zuno::core::online
