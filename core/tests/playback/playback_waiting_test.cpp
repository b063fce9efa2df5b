// The waits of playback: the lock served in arrival order, the two wake signals, and playback
// bodies that wait on the blocking pool while the async workers stay free.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/runtime/fifo_mutex.hpp"
#include "zuno/core/runtime/wake_signals.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::runtime {
namespace {

using namespace std::chrono_literals;

// Waits until `ready` holds, for tests that need another thread to have reached a wait.
template <class Ready>
void waiting_test_spin_until(Ready ready) {
    while (!ready()) {
        std::this_thread::sleep_for(1ms);
    }
}

class ManualClock final : public Clock {
  public:
    TimePoint now() const override { return TimePoint(std::chrono::milliseconds(ms.load())); }
    std::atomic<std::int64_t> ms{0};
};

TEST(FifoMutexTest, WaitersAreServedInArrivalOrder) {
    FifoMutex lock;
    auto held = lock.lock();
    std::mutex order_mutex;
    std::vector<int> order;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 5; ++i) {
        // Each waiter takes its place in line before the next one starts.
        waiters.emplace_back([&, i] {
            auto guard = lock.lock();
            const std::lock_guard record(order_mutex);
            order.push_back(i);
        });
        waiting_test_spin_until([&] { return lock.waiting() == static_cast<std::size_t>(i) + 1; });
    }
    held.release();
    for (auto& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(WakeSignalTest, RaisesBeforeAWaitCountOnce) {
    ManualClock clock;
    WakeSignal signal(clock);
    signal.notify_one();
    signal.notify_one();
    EXPECT_EQ(signal.wait(clock.now()), WakeResult::Woken) << "the kept permit";
    EXPECT_EQ(signal.wait(clock.now()), WakeResult::TimedOut) << "two raises are one permit";

    // A waiter with a deadline on the injected clock times out when that clock passes it.
    std::atomic<bool> done{false};
    const auto deadline = clock.now() + 1000ms;
    std::thread waiter([&] {
        EXPECT_EQ(signal.wait(deadline), WakeResult::TimedOut);
        done = true;
    });
    clock.ms = 2000;
    waiter.join();
    EXPECT_TRUE(done);
}

TEST(WakeAllTest, WakesOnlyThoseWaitingNow) {
    ManualClock clock;
    WakeAll signal(clock);
    signal.notify_waiters();
    EXPECT_EQ(signal.wait(clock.now()), WakeResult::TimedOut) << "an earlier raise is not kept";

    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            if (signal.wait() == WakeResult::Woken) {
                woken.fetch_add(1);
            }
        });
    }
    waiting_test_spin_until([&] { return signal.waiting() == 3; });
    signal.notify_waiters();
    for (auto& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(woken.load(), 3);
}

TEST(PlaybackWaitingTest, BlockingPlaybackBodiesLeaveTheAsyncWorkersFree) {
    ipc::HeadlessHost host;  // two async threads
    std::atomic<int> finished{0};
    SteadyClock clock;
    WakeAll release(clock);
    ASSERT_TRUE(host.router().register_command(
        "play_track",
        [&](ipc::CommandCall&) -> ipc::CommandResult {
            release.wait(clock.now() + 20s);  // held until the test lets it go
            finished.fetch_add(1);
            return ipc::json_null();
        },
        ipc::BodyPool::Blocking));
    ASSERT_TRUE(host.router().register_command(
        "genres_list", [](ipc::CommandCall&) -> ipc::CommandResult { return ipc::json_null(); }));

    std::atomic<int> answered{0};
    for (int i = 0; i < 3; ++i) {
        ipc::CallerInfo caller;
        caller.window_label = "main";
        caller.webview_label = "main";
        host.router().invoke(
            ipc::InvokeRequest{"play_track", nlohmann::json{{"trackId", 1}}, caller,
                               [&](ipc::ReplyKind, std::string) { answered.fetch_add(1); }});
    }
    EXPECT_TRUE(zuno::testing::eventually([&] { return release.waiting() == 3; }))
        << "every playback body waits at once";
    const auto quick = host.invoke("genres_list");
    EXPECT_TRUE(quick.resolved()) << quick.json;
    EXPECT_EQ(finished.load(), 0) << "the no-op answered while every playback body still waited";
    release.notify_waiters();
    host.main_thread().run_until([&] { return answered.load() == 3; }, 20s);
    EXPECT_EQ(answered.load(), 3);
}

}  // namespace
}  // namespace zuno::core::runtime
