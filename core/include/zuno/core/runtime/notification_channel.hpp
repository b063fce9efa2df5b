#pragma once
// A channel of content-free notifications (a watcher saying "something changed"), with a
// closed state, and the waiting interface the debouncer reads.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::runtime {

enum class WaitResult { Notified, TimedOut, Closed };

// Where a debouncer waits: one notification at a time, until an optional deadline of `clock()`.
class NotificationSource {
  public:
    virtual ~NotificationSource() = default;
    // Takes one pending notification or waits for one. Without a deadline it waits for good;
    // a closed source with nothing pending answers Closed.
    virtual WaitResult wait(std::optional<Clock::TimePoint> deadline) = 0;
    virtual const Clock& clock() const = 0;
};

// The real channel: any thread posts, one thread waits on the steady clock.
class NotificationChannel final : public NotificationSource {
  public:
    // Posts one notification; false when the channel is closed.
    bool notify();
    // Closes the channel (the sending side is gone); a waiting reader wakes.
    void close();

    WaitResult wait(std::optional<Clock::TimePoint> deadline) override;
    const Clock& clock() const override { return clock_; }

  private:
    SteadyClock clock_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t pending_ = 0;
    bool closed_ = false;
};

}  // namespace zuno::core::runtime
