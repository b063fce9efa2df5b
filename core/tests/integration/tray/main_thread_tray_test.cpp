// The tray's rows from other threads: a call from a task runs on the main thread with its
// arguments and its answer comes back; on the main thread it runs at once; once the loop has
// stopped, or when the loop drops the queued call, the caller gets the loop's end at once.
#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <future>
#include <thread>

#include "integration/tray/fake_tray.hpp"
#include "zuno/core/integration/tray/main_thread_tray.hpp"
#include "zuno/core/runtime/headless_main_thread.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::integration::tray {
namespace {

// Records the thread of each call beside the fake's answers.
struct ThreadRecordingTray final : TrayBackend {
    // Supplies the answers and keeps the state, so the tests can check the arguments as well as
    // the threads.
    FakeTray fake;
    // Has no lock of its own; the tests read it only after the calling task has delivered its
    // answers.
    std::vector<std::thread::id> threads;
    TrayResult create_row(TrayRow row, std::string_view label, bool enabled) override {
        threads.push_back(std::this_thread::get_id());
        return fake.create_row(row, label, enabled);
    }
    TrayResult create_separator() override {
        threads.push_back(std::this_thread::get_id());
        return fake.create_separator();
    }
    TrayResult build_menu(std::span<const std::optional<TrayRow>> layout) override {
        threads.push_back(std::this_thread::get_id());
        return fake.build_menu(layout);
    }
    TrayResult create_icon(TrayIconSpec spec) override {
        threads.push_back(std::this_thread::get_id());
        return fake.create_icon(std::move(spec));
    }
    TrayResult set_label(TrayRow row, std::string_view label) override {
        threads.push_back(std::this_thread::get_id());
        return fake.set_label(row, label);
    }
    TrayResult set_enabled(TrayRow row, bool enabled) override {
        threads.push_back(std::this_thread::get_id());
        return fake.set_enabled(row, enabled);
    }
};

// A main thread that keeps what is queued until the test drops it unrun.
class DroppingMainThread final : public runtime::MainThread {
  public:
    // Answers true, meaning the task was accepted, although it will never run. The caller
    // therefore goes on to wait, which is the situation the test needs.
    bool run_on_main(std::function<void()> task) override {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        queued_.notify_all();
        return true;
    }
    // False on whichever thread asks, so a call is never run directly and has to go through the
    // queue.
    bool is_main_thread() const override { return false; }
    void wait_and_drop() {
        std::unique_lock lock(mutex_);
        // Waits until the task has really been queued. Clearing too early would empty nothing, and
        // the task queued afterwards would leave its caller waiting.
        queued_.wait(lock, [&] { return !tasks_.empty(); });
        // Destroys the queued functions unrun; that destruction is the only sign the waiting
        // caller gets.
        tasks_.clear();
    }

  private:
    std::mutex mutex_;
    std::condition_variable queued_;
    std::vector<std::function<void()>> tasks_;
};

TEST(MainThreadTray, ACallFromATaskRunsOnTheMainThreadWithItsArguments) {
    runtime::HeadlessMainThread main;
    auto inner = std::make_shared<ThreadRecordingTray>();
    // Makes one call in the middle fail, to show that an error travels back to the caller and that
    // the calls after it still run.
    inner->fake.fail("separator");
    auto tray = tray_on_main_thread(inner, main);
    auto answers = std::async(std::launch::async, [&] {
        const std::string label = "Play";
        const std::array<std::optional<TrayRow>, 2> layout{TrayRow::ShowHide, std::nullopt};
        TrayIconSpec spec;
        spec.id = "zuno";
        spec.tooltip = "Zuno";
        std::vector<std::string> errors;
        // A braced list is evaluated from left to right, so the calls run in the written order and
        // each error lands at its call's position. The refused separator is the second call, hence
        // the second text in the expected list.
        for (const auto& result :
             {tray->create_row(TrayRow::PlayPause, label, true), tray->create_separator(),
              tray->build_menu(layout), tray->create_icon(std::move(spec)),
              tray->set_label(TrayRow::PlayPause, std::string("Pause")),
              tray->set_enabled(TrayRow::PlayPause, false)}) {
            errors.push_back(result ? "" : result.error());
        }
        return errors;
    });
    // The task queues its next call only after the previous one was answered, so a single
    // run_pending would not do. The wait of zero seconds only polls: blocking here for the answers
    // would leave both threads waiting for each other.
    ASSERT_TRUE(zuno::testing::eventually([&] {
        main.run_pending();
        return answers.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(answers.get(), (std::vector<std::string>{"", "separator refused", "", "", "", ""}));
    // Six copies of this thread's id, one per call. The refused separator counts too, because the
    // thread is recorded before the fake answers.
    EXPECT_EQ(inner->threads, std::vector<std::thread::id>(6, std::this_thread::get_id()))
        << "every call ran on the main thread";
    EXPECT_EQ(inner->fake.label(TrayRow::PlayPause), "Pause");
    EXPECT_FALSE(inner->fake.enabled(TrayRow::PlayPause));
    EXPECT_EQ(inner->fake.menu,
              (std::vector<std::optional<TrayRow>>{TrayRow::ShowHide, std::nullopt}));
    ASSERT_TRUE(inner->fake.icon.has_value());
    EXPECT_EQ(inner->fake.icon->tooltip, "Zuno");

    // Nothing runs the queue here, so a call that was queued and waited for would never return.
    EXPECT_TRUE(tray->set_label(TrayRow::PlayPause, "Play")) << "on the main thread at once";
    EXPECT_EQ(inner->fake.label(TrayRow::PlayPause), "Play");
}

TEST(MainThreadTray, WhenTheLoopCannotRunTheCallTheCallerGetsTheLoopsEnd) {
    struct Case {
        const char* why;
        bool stopped;  // else the loop drops the queued call
    };
    const Case cases[] = {{"the loop has stopped", true}, {"the loop drops the call", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Both loops are made in each round though only one is used. They are declared before the
        // future, whose destructor waits for its task, so they outlive a call that is still under
        // way.
        runtime::HeadlessMainThread stopped;
        DroppingMainThread dropping;
        if (c.stopped) {
            stopped.stop();
        }
        // The cast gives both branches the common base type; the two classes do not convert to
        // each other, so the conditional would not compile without it.
        runtime::MainThread& main =
            c.stopped ? static_cast<runtime::MainThread&>(stopped) : dropping;
        auto inner = std::make_shared<ThreadRecordingTray>();
        auto tray = tray_on_main_thread(inner, main);
        auto answer = std::async(std::launch::async,
                                 [&] { return tray->set_enabled(TrayRow::PlayPause, true); });
        // Only the dropping loop is waited on. With the stopped loop nothing ever reaches the
        // dropping queue, and wait_and_drop would block for good.
        if (!c.stopped) {
            dropping.wait_and_drop();
        }
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const auto result = answer.get();
        ASSERT_FALSE(result.has_value());
        // The same text is expected in both cases, so the caller cannot tell a stopped loop from a
        // dropped call.
        EXPECT_EQ(result.error(), "the main loop has ended");
        // The inner tray was never reached, so the error comes from the wrapper around it.
        EXPECT_TRUE(inner->threads.empty());
    }
}

}  // namespace
}  // namespace zuno::core::integration::tray
