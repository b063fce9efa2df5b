// The main window from other threads: a call on the main thread runs at once; from another
// thread it runs on the main thread and its answer comes back; once the loop has ended, or when
// the queued call is dropped, the caller gets an error at once instead of waiting forever.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <thread>

#include "startup/fake_window.hpp"
#include "zuno/core/runtime/headless_main_thread.hpp"
#include "zuno/core/window/main_thread_window.hpp"

namespace zuno::core::windowing {
namespace {

using namespace std::chrono_literals;
using app::FakeWindow;

// A main thread whose queue the test empties by hand, to drop what was queued.
class DroppingMainThread final : public runtime::MainThread {
  public:
    bool run_on_main(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        queued_.notify_all();
        return true;
    }
    bool is_main_thread() const override { return false; }
    void wait_and_drop() {
        std::unique_lock lock(mutex_);
        queued_.wait(lock, [&] { return !tasks_.empty(); });
        tasks_.clear();
    }

  private:
    std::mutex mutex_;
    std::condition_variable queued_;
    std::vector<std::function<void()>> tasks_;
};

// Pumps the main thread until the caller's answer is there.
template <class T>
bool pump_until_ready(runtime::HeadlessMainThread& main, std::future<T>& answer) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (answer.wait_for(0s) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        main.run_pending();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(MainThreadWindow, RunsInlineOnTheMainThreadAndPostsFromOthers) {
    runtime::HeadlessMainThread main;
    auto fake = std::make_shared<FakeWindow>();
    fake->position = ipc::PhysicalPosition{3, 4};
    auto window = on_main_thread(fake, main);

    EXPECT_EQ(window->outer_position(), (ipc::PhysicalPosition{3, 4})) << "inline";

    auto answer = std::async(std::launch::async, [&] { return window->set_always_on_top(true); });
    ASSERT_TRUE(pump_until_ready(main, answer));
    EXPECT_TRUE(answer.get());
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"on top on"}));

    auto size = std::async(std::launch::async, [&] { return window->inner_size(); });
    ASSERT_TRUE(pump_until_ready(main, size));
    EXPECT_EQ(size.get(), (ipc::PhysicalSize{1024, 680}));
}

TEST(MainThreadWindow, AfterTheLoopHasEndedCallsFailAtOnce) {
    runtime::HeadlessMainThread main;
    auto fake = std::make_shared<FakeWindow>();
    auto window = on_main_thread(fake, main);
    main.stop();
    auto answer = std::async(std::launch::async, [&] { return window->maximize(); });
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    auto result = answer.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "the main loop has ended");
    auto monitor = std::async(std::launch::async, [&] { return window->current_monitor_info(); });
    EXPECT_EQ(monitor.get(), std::nullopt);
    EXPECT_TRUE(fake->calls.empty());
}

TEST(MainThreadWindow, ADroppedCallAnswersItsWaitingCaller) {
    DroppingMainThread main;
    auto fake = std::make_shared<FakeWindow>();
    auto window = on_main_thread(fake, main);
    auto answer = std::async(std::launch::async, [&] { return window->show(); });
    main.wait_and_drop();
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    auto result = answer.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "the main loop has ended");
    EXPECT_TRUE(fake->calls.empty());
}

}  // namespace
}  // namespace zuno::core::windowing
