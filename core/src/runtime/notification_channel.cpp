/*
 * Passes counted notifications to waiting threads until the channel is closed; a wait uses up one
 * notification or reports a timeout or the close.
 */
#include "zuno/core/runtime/notification_channel.hpp"

namespace zuno::core::runtime {

bool NotificationChannel::notify() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return false;
        }
        ++pending_;
    }
    changed_.notify_one();
    return true;
}

void NotificationChannel::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    // Wakes all waiters, since each must see the close, whereas one notification serves a single
    // waiter.
    changed_.notify_all();
}

WaitResult NotificationChannel::wait(std::optional<Clock::TimePoint> deadline) {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return pending_ > 0 || closed_; };
    if (deadline) {
        if (!changed_.wait_until(lock, *deadline, ready)) {
            return WaitResult::TimedOut;
        }
    } else {
        changed_.wait(lock, ready);
    }
    // Pending notifications come before the close: with two pending on a closed channel, waits
    // return Notified, Notified, then Closed.
    if (pending_ > 0) {
        --pending_;
        return WaitResult::Notified;
    }
    return WaitResult::Closed;
}

}  // namespace zuno::core::runtime
