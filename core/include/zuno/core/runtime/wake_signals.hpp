#pragma once
// Two ways to wake a waiting loop, both with an optional deadline on an injectable clock.
// `WakeSignal` wakes one waiter and, when nobody waits, keeps one permit for the next wait
// (several raises count as one). `WakeAll` wakes only the threads waiting at that moment and
// keeps nothing for later waits. Each tells how many threads wait on it, for tests that must
// know a waiter is in place before they go on.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::runtime {

enum class WakeResult { Woken, TimedOut };

class WakeSignal {
  public:
    explicit WakeSignal(const Clock& clock) : clock_(&clock) {}

    void notify_one();
    // Takes the permit or waits for one; without a deadline it waits for good.
    WakeResult wait(std::optional<Clock::TimePoint> deadline = std::nullopt);
    // Threads waiting now that the kept permit is not about to wake.
    std::size_t waiting() const;

  private:
    const Clock* clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool permit_ = false;
    std::size_t waiting_ = 0;
};

class WakeAll {
  public:
    explicit WakeAll(const Clock& clock) : clock_(&clock) {}

    void notify_waiters();
    // Waits for the next `notify_waiters`; one that came before this call does not count.
    WakeResult wait(std::optional<Clock::TimePoint> deadline = std::nullopt);
    // Threads waiting now that the next `notify_waiters` will wake.
    std::size_t waiting() const;

  private:
    const Clock* clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t generation_ = 0;
    std::size_t waiting_ = 0;  // since the last `notify_waiters`
};

}  // namespace zuno::core::runtime
