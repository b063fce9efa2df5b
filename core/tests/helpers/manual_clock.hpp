#pragma once
// A clock that moves only when the test moves it. A thread that sleeps on it stays asleep until
// the test has moved the clock past its deadline, and the test can wait until a thread has gone
// to sleep, so a loop's steps line up with the test's.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "zuno/core/runtime/clock.hpp"

namespace zuno::testing {

class ManualClock final : public core::runtime::Clock {
  public:
    static TimePoint at(std::chrono::milliseconds ms) { return TimePoint(ms); }

    TimePoint now() const override {
        const std::lock_guard lock(mutex_);
        return now_;
    }
    void sleep_until(TimePoint deadline) const override {
        std::unique_lock lock(mutex_);
        sleepers_.push_back(deadline);
        changed_.notify_all();
        changed_.wait(lock, [&] { return now_ >= deadline; });
        sleepers_.erase(std::find(sleepers_.begin(), sleepers_.end(), deadline));
    }

    void set(std::chrono::milliseconds ms) {
        const std::lock_guard lock(mutex_);
        now_ = at(ms);
        changed_.notify_all();
    }
    void advance(std::chrono::milliseconds ms) {
        const std::lock_guard lock(mutex_);
        now_ += ms;
        changed_.notify_all();
    }
    std::chrono::milliseconds ms() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch());
    }

    // Waits, at most `limit` of real time, until a thread sleeps until `deadline`.
    bool wait_for_sleeper(std::chrono::milliseconds deadline,
                          std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            return std::find(sleepers_.begin(), sleepers_.end(), at(deadline)) != sleepers_.end();
        });
    }

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::vector<TimePoint> sleepers_;
    TimePoint now_{};
};

}  // namespace zuno::testing
