#pragma once
// A clock in virtual time: a sleep moves the clock forward by its span (from the time it is
// called) instead of waiting. Safe from many threads. A test may hook the start of a sleep, for
// instance to request the sleeper's stop as if it came while sleeping.
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "zuno/online/monotonic_clock.hpp"

namespace zuno::online::test_support {

class VirtualClock final : public MonotonicClock {
  public:
    TimePoint now() const override { return TimePoint(Duration(now_ns_.load())); }

    bool sleep_for(Duration span, std::stop_token stop) const override {
        if (stop.stop_requested()) {
            return false;
        }
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            sleeps_.push_back(span);
            hook = on_sleep_;
        }
        if (hook) {
            hook();
            if (stop.stop_requested()) {
                return false;
            }
        }
        const Duration::rep target = saturating_add(now().time_since_epoch(), span).count();
        Duration::rep seen = now_ns_.load();
        while (seen < target && !now_ns_.compare_exchange_weak(seen, target)) {
        }
        return true;
    }

    void advance(Duration span) { now_ns_.fetch_add(span.count()); }

    void on_sleep(std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        on_sleep_ = std::move(hook);
    }

    // The spans asked of every sleep so far.
    std::vector<Duration> sleeps() const {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }

  private:
    mutable std::atomic<Duration::rep> now_ns_{0};
    mutable std::mutex mutex_;
    mutable std::vector<Duration> sleeps_;
    std::function<void()> on_sleep_;
};

}  // namespace zuno::online::test_support
