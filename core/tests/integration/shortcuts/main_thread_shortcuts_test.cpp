// The shortcut facility from a settings task: each call runs on the main thread and its answer
// is waited for; once the loop has stopped a call answers at once, and a queued call the loop
// drops answers its waiting caller.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "integration/shortcuts/fake_shortcut_facility.hpp"
#include "zuno/core/integration/shortcuts/main_thread_shortcuts.hpp"
#include "zuno/core/runtime/headless_main_thread.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::integration::shortcuts {
namespace {

// Records the thread of each call beside the fake's answers.
struct ThreadRecordingFacility final : ShortcutFacility {
    FakeShortcutFacility fake;
    std::vector<std::thread::id> threads;
    bool parses(std::string_view accelerator) override {
        threads.push_back(std::this_thread::get_id());
        return fake.parses(accelerator);
    }
    FacilityResult bind(std::string_view accelerator, ShortcutHandler handler) override {
        threads.push_back(std::this_thread::get_id());
        return fake.bind(accelerator, std::move(handler));
    }
    FacilityResult unbind_all() override {
        threads.push_back(std::this_thread::get_id());
        return fake.unbind_all();
    }
};

TEST(MainThreadShortcuts, ACallFromATaskRunsOnTheMainThreadAndAnswers) {
    runtime::HeadlessMainThread main;
    auto inner = std::make_shared<ThreadRecordingFacility>();
    inner->fake.taken = {"Ctrl+Alt+W"};
    auto facility = shortcuts_on_main_thread(inner, main);
    auto answers = std::async(std::launch::async, [&] {
        return std::tuple{facility->unbind_all().has_value(), facility->parses("MediaFoo"),
                          facility->bind("Ctrl+Alt+P", [](ShortcutEdge) {}).has_value(),
                          facility->bind("Ctrl+Alt+W", [](ShortcutEdge) {}).has_value()};
    });
    // The main thread runs what the task queues until the task has its answers.
    ASSERT_TRUE(zuno::testing::eventually([&] {
        main.run_pending();
        return answers.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(answers.get(), (std::tuple{true, false, true, false}));
    EXPECT_EQ(inner->threads, std::vector<std::thread::id>(4, std::this_thread::get_id()))
        << "every call ran on the main thread";
    EXPECT_EQ(facility->parses("Ctrl+Alt+P"), true) << "on the main thread it runs at once";
}

TEST(MainThreadShortcuts, AfterTheLoopStoppedACallAnswersAtOnce) {
    runtime::HeadlessMainThread main;
    auto inner = std::make_shared<ThreadRecordingFacility>();
    auto facility = shortcuts_on_main_thread(inner, main);
    main.stop();
    auto answers = std::async(std::launch::async, [&] {
        return std::pair{facility->parses("Ctrl+Alt+P"),
                         facility->bind("Ctrl+Alt+P", [](ShortcutEdge) {}).has_value()};
    });
    EXPECT_EQ(answers.get(), (std::pair{false, false}));
    EXPECT_TRUE(inner->threads.empty());
}

}  // namespace
}  // namespace zuno::core::integration::shortcuts
