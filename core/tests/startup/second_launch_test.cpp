/*
 * Covers what the running program does when a second launch hands over its arguments and working
 * directory. Each test builds a context of state, window, appearance callback and, for the tray
 * cases, the app, passes it to the handler with a launch request, and then reads the calls
 * recorded by the fake window, the log or the shared state. The context may be partly or wholly
 * empty, which stands for a launch that arrives before start-up has finished.
 */
#include <gtest/gtest.h>

#include "app/second_launch.hpp"
#include "fake_window.hpp"
#include "integration/tray/fake_tray.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::app {
namespace {

using Calls = std::vector<std::string>;

TEST(SecondLaunch, WindowHandling) {
    struct Row {
        const char* why;
        bool visible;
        bool minimized;
        bool fail_unminimize;
        bool fail_focus;
        Calls calls;
        const char* warning;  // nullptr: none
    };
    const Row rows[] = {
        {"visible window is focused", true, false, false, false, {"focus"}, nullptr},
        {"minimized window is restored, then focused",
         true,
         true,
         false,
         false,
         {"unminimize", "focus"},
         nullptr},
        {"still hidden during start-up: left untouched", false, false, false, false, {}, nullptr},
        {"a failed restore still focuses",
         true,
         true,
         true,
         false,
         {"unminimize", "focus"},
         "Could not restore the minimized window"},
        {"a failed focus is only logged",
         true,
         false,
         false,
         true,
         {"focus"},
         "Could not focus the main window"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        testing::ScopedRecordingSink sink;
        auto window = std::make_shared<FakeWindow>();
        window->visible = row.visible;
        window->minimized = row.minimized;
        window->fail_unminimize = row.fail_unminimize;
        window->fail_focus = row.fail_focus;
        // The context has no app here, so no tray can take part and the recorded calls come from
        // the handler's direct work on the window.
        on_second_launch({std::make_shared<ipc::AppState>(), window, {}}, {{"zuno"}, "/"});
        EXPECT_EQ(window->calls, row.calls);
        if (row.warning != nullptr) {
            EXPECT_TRUE(sink->has_message(row.warning));
        }
    }
}

TEST(SecondLaunch, AWindowHiddenToTheTrayIsShownAndFocused) {
    struct Row {
        const char* why;
        bool hidden_to_tray;
        Calls calls;
    };
    // A plainly visible window gets one focus, as the table above shows. The extra focus in the
    // first row belongs to showing the window through the tray, which records show and focus
    // before the handler adds its own focus.
    const Row rows[] = {
        {"hidden to the tray: shown through the tray, then focused",
         true,
         {"show", "focus", "focus"}},
        {"hidden without the flag (start-up): left hidden", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ipc::HeadlessHost host;
        auto state = std::make_shared<ipc::AppState>();
        host.app().states().manage(state);
        auto window = std::make_shared<FakeWindow>();
        // The tray is given just the app, so the window has to be reachable through this slot
        // before the tray shows it.
        host.app().states().find_or_create<ipc::MainWindowSlot>()->set(window);
        auto tray = integration::tray::create_tray(host.app(),
                                                   std::make_shared<integration::tray::FakeTray>());
        ASSERT_TRUE(tray);
        tray->hidden_to_tray.store(row.hidden_to_tray);
        on_second_launch({state, window, {}, &host.app()}, {{"zuno"}, "/"});
        EXPECT_EQ(window->calls, row.calls);
        // Holds for both rows: showing the window clears the flag in the first, and in the second
        // it was false from the start.
        EXPECT_FALSE(tray->hidden_to_tray.load());
        EXPECT_EQ(window->visible, row.hidden_to_tray);
    }
}

TEST(SecondLaunch, LogsTheArgumentCount) {
    testing::ScopedRecordingSink sink;
    // Even with no state, window or callback the launch is logged, and the missing parts add no
    // further record. The program name counts as an argument, so zuno, a.flac and b.flac make 3.
    on_second_launch({}, {{"zuno", "a.flac", "b.flac"}, std::nullopt});
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "Second launch intercepted; focusing the running instance");
    EXPECT_EQ(records[0].target, kWindowTarget);
    ASSERT_EQ(records[0].fields.size(), 1u);
    EXPECT_EQ(records[0].fields[0].name, "arg_count");
    EXPECT_EQ(std::get<std::uint64_t>(records[0].fields[0].value), 3u);
}

TEST(SecondLaunch, SafeModeArgumentSwitchesOnceAndOnlyWithState) {
    int appearance_events = 0;
    auto state = std::make_shared<ipc::AppState>();
    // The same context serves both launches, so the second one meets the flag that the first one
    // set. The callback counts by reference, which lets one counter cover the later context as
    // well.
    SecondLaunchContext context{state, nullptr, [&] { ++appearance_events; }};
    on_second_launch(context, {{"zuno", "--safe-mode"}, std::nullopt});
    EXPECT_TRUE(state->safe_mode->load());
    EXPECT_EQ(appearance_events, 1);
    on_second_launch(context, {{"zuno", "--safe-mode"}, std::nullopt});
    EXPECT_EQ(appearance_events, 1);  // already on: nothing sent

    SecondLaunchContext early{nullptr, nullptr, [&] { ++appearance_events; }};
    on_second_launch(early, {{"zuno", "--safe-mode"}, std::nullopt});
    EXPECT_EQ(appearance_events, 1);  // no state yet: no effect
}

TEST(SecondLaunch, AutomationArgumentChangesNothingInTheRunningInstance) {
    // The switch is read from the first instance's own command line only: handed over by a
    // second launch, it is one more argument, and the window is only brought forward.
    int appearance_events = 0;
    auto state = std::make_shared<ipc::AppState>();
    auto window = std::make_shared<FakeWindow>();
    // Without this the window would count as still hidden during start-up, and no focus would be
    // recorded.
    window->visible = true;
    on_second_launch({state, window, [&] { ++appearance_events; }},
                     {{"zuno", "--automation"}, std::nullopt});
    EXPECT_FALSE(state->safe_mode->load());
    EXPECT_EQ(appearance_events, 0);
    EXPECT_EQ(window->calls, (Calls{"focus"}));
}

}  // namespace
}  // namespace zuno::core::app
