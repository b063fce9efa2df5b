// The timers task's waiting: idle, it only waits for the wake and reads no clock; armed, it
// ticks on the first of 250 ms or the wake; the stop flag with the wake ends an idle task at
// once.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "timers/timers_fixture.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::timers {
namespace {

using namespace std::chrono_literals;

// A manual clock that counts its readings: the task reads it only to tick or to time a wait.
class CountingClock final : public runtime::Clock {
  public:
    TimePoint now() const override {
        reads.fetch_add(1);
        return TimePoint(std::chrono::milliseconds(ms.load()));
    }
    mutable std::atomic<std::uint64_t> reads{0};
    std::atomic<std::int64_t> ms{0};
};

class SleepTimerLoop : public testing::TimersFixture {
  protected:
    SleepTimerLoop() {
        timers_ =
            std::make_shared<Timers>(app(), counting_, playback::timer_links(links()), settings_);
        host_.app().states().find<ipc::AppState>()->timers = timers_;
    }
    ~SleepTimerLoop() override {
        stop_timers(*timers_);
        if (task_.valid()) {
            task_.wait();
        }
    }
    void start() {
        task_ = std::async(std::launch::async, [this] { sleep_timer_loop(*timers_); });
    }
    // Whether the task waits on its wake now (and no kept permit is about to end the wait).
    bool task_waits() {
        return zuno::testing::eventually([&] { return timers_->wake().waiting() == 1; });
    }
    bool task_ended_within(std::chrono::milliseconds limit) {
        return task_.wait_for(limit) == std::future_status::ready;
    }

    std::shared_ptr<CountingClock> counting_ = std::make_shared<CountingClock>();
    std::future<void> task_;
};

TEST_F(SleepTimerLoop, IdleItOnlyWaitsAndAStopEndsItAtOnce) {
    const auto reads_at_start = counting_->reads.load();
    start();
    ASSERT_TRUE(task_waits());
    // A timed wait would have read the clock for its deadline before it began.
    EXPECT_EQ(counting_->reads.load(), reads_at_start) << "no tick and no timed wait while idle";

    stop_timers(*timers_);
    EXPECT_TRUE(task_ended_within(1s));
}

TEST_F(SleepTimerLoop, ArmedItTicksAndGoesBackToIdleAfterTheStopHappened) {
    const auto ids = add_tracks(2);
    set_queue(ids, 0);
    start();
    ASSERT_TRUE(stop_after_current(true).resolved());
    timers_events();
    // Armed: the task times its wait on the clock, so it is read.
    const auto armed_reads = counting_->reads.load();
    EXPECT_TRUE(zuno::testing::eventually([&] { return counting_->reads.load() > armed_reads; }));

    // The track ends and the queue stops after it; the next tick clears the flag.
    playback::queue_steps::play_next(app(), links(), true);
    counting_->ms = 250;
    for (int i = 0; i < 200 && timers_events().empty(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(timers_state()["stopAfterCurrent"], false);

    // The publication left one permit: one more pass, then the task waits idle again. Woken
    // there with every deadline long past, it goes round once more without reading the clock.
    ASSERT_TRUE(task_waits());
    const auto settled = counting_->reads.load();
    counting_->ms = 100'000;
    timers_->wake().notify_one();
    ASSERT_TRUE(task_waits());
    EXPECT_EQ(counting_->reads.load(), settled) << "idle again: no tick and no timed wait";
    stop_timers(*timers_);
    EXPECT_TRUE(task_ended_within(1s));
}

}  // namespace
}  // namespace zuno::core::timers
