/*
 * Checks that bursts of notifications collapse into single calls after a quiet window of 150 ms.
 * The table test runs the debounce loop on a scripted source whose waits move a manual clock, so
 * no real time passes and the firing times are exact. The last test uses a real channel and thread
 * to check that a burst ends as one event on the host.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/runtime/debounce.hpp"

namespace zuno::core::runtime {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

class ManualClock final : public Clock {
  public:
    TimePoint now() const override { return now_; }
    void set(TimePoint t) { now_ = t; }

  private:
    TimePoint now_{};
};

// Notifications arriving at scripted times; waiting moves the manual clock to the next arrival
// or to the deadline, whichever comes first. Optionally the source closes at a given time.
class ScriptedSource final : public NotificationSource {
  public:
    // Times are offsets from the clock's epoch. Arrivals must be in ascending order, because
    // wait() takes them by index and sets the clock to each.
    ScriptedSource(std::vector<Ms> arrivals, std::optional<Ms> close_at = std::nullopt)
        : arrivals_(std::move(arrivals)), close_at_(close_at) {}

    WaitResult wait(std::optional<Clock::TimePoint> deadline) override {
        auto next = next_ < arrivals_.size()
                        ? std::optional<Clock::TimePoint>(Clock::TimePoint(arrivals_[next_]))
                        : std::nullopt;
        auto closing = close_at_ ? std::optional<Clock::TimePoint>(Clock::TimePoint(*close_at_))
                                 : std::nullopt;
        // An arrival exactly at the deadline wins over the timeout, but one at the closing time
        // loses to the close. With arrivals at 0 and 150, the second wait has the deadline 150 and
        // returns Notified, which moves the deadline to 300.
        if (next && (!deadline || *next <= *deadline) && (!closing || *next < *closing)) {
            clock_.set(*next);
            ++next_;
            return WaitResult::Notified;
        }
        // Reached during a quiet window as well: with an arrival at 0 and the close at 40, the
        // deadline is 150, so the clock stops at 40 and the pending call fires there.
        if (closing && (!deadline || *closing <= *deadline)) {
            clock_.set(*closing);
            return WaitResult::Closed;
        }
        if (!deadline) {
            return WaitResult::Closed;  // nothing more will ever come
        }
        clock_.set(*deadline);
        return WaitResult::TimedOut;
    }
    const Clock& clock() const override { return clock_; }

  private:
    std::vector<Ms> arrivals_;
    std::optional<Ms> close_at_;
    std::size_t next_ = 0;
    ManualClock clock_;
};

// Runs the loop to its end on this thread and records the manual clock at each call. It returns
// because the script finally reports Closed.
std::vector<Ms> fire_times(ScriptedSource& source) {
    std::vector<Ms> fired;
    debounce_notifications(source, [&] {
        fired.push_back(std::chrono::duration_cast<Ms>(source.clock().now().time_since_epoch()));
    });
    return fired;
}

TEST(Debounce, QuietWindowTable) {
    struct Case {
        const char* reason;
        std::vector<Ms> arrivals;
        std::optional<Ms> close_at;
        std::vector<Ms> expected;
    };
    // In the two-burst case the arrival at 100 sets the deadline to 250, which passes before 400,
    // so one call fires at 250. The arrival at 400 then starts a new window that ends at 550.
    const Case cases[] = {
        {"ten notifications 50 ms apart give one call 150 ms after the last",
         {Ms(0), Ms(50), Ms(100), Ms(150), Ms(200), Ms(250), Ms(300), Ms(350), Ms(400), Ms(450)},
         std::nullopt,
         {Ms(600)}},
        {"a single notification gives one call 150 ms later", {Ms(1000)}, std::nullopt, {Ms(1150)}},
        {"a gap longer than the window splits two bursts",
         {Ms(0), Ms(100), Ms(400)},
         std::nullopt,
         {Ms(250), Ms(550)}},
        {"a notification exactly at the deadline still extends the burst",
         {Ms(0), Ms(150)},
         std::nullopt,
         {Ms(300)}},
        {"closing during a quiet window still fires the pending call, then ends",
         {Ms(0)},
         Ms(40),
         {Ms(40)}},
        {"closing while idle ends without a call", {}, Ms(10), {}},
    };
    for (const auto& c : cases) {
        ScriptedSource source(c.arrivals, c.close_at);
        EXPECT_EQ(fire_times(source), c.expected) << c.reason;
    }
}

TEST(Debounce, StylesheetNotificationsBecomeOneAppearanceEvent) {
    ipc::HeadlessHost host;
    NotificationChannel channel;
    std::thread watcher_thread(
        [&] { ipc::events::debounce_user_css_changes(channel, host.app()); });
    // The thread may not be waiting yet, so the channel has to keep a notification sent before the
    // first wait.
    for (int i = 0; i < 5; ++i) {
        channel.notify();
    }
    channel.close();  // the watcher is dropped: one last event, then the thread ends
    // The join makes sure the event has been emitted before the list is read, and that the thread
    // no longer uses the channel and host it holds by reference.
    watcher_thread.join();
    auto events = host.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "appearance:changed");
    EXPECT_EQ(events[0].json, "null");
}

}  // namespace
}  // namespace zuno::core::runtime
