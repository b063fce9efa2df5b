// The window's place across runs: reading and writing ".window-state.json", the rectangle kept
// from configure events while the window is in its normal state, and the restore onto a
// monitor that still exists.
#include <gtest/gtest.h>

#include <chrono>

#include "helpers/temp_folder.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/app/window_state.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::app {
namespace {

using zuno::testing::repeated_text;

// Neither flag has the same value, so swapping `maximized` and `fullscreen` while reading would
// show up in the comparison.
constexpr const char* kSaved =
    R"({"x":1800,"y":1000,"width":1280,"height":800,"maximized":true,"fullscreen":false})";

TEST(WindowState, AFileGivesItsRecordAndAnythingWrongGivesNone) {
    // Trailing spaces keep the JSON valid, so the length alone decides: the padded text is exactly
    // 16,384 bytes and is read, and one more space makes 16,385, which gives no record.
    const std::string padded =
        std::string(kSaved) + repeated_text(" ", 16'384 - std::string(kSaved).size());
    struct Case {
        const char* reason;
        std::optional<std::string> file;
        std::optional<WindowStateRecord> expected;
    };
    const Case cases[] = {
        {"no file", std::nullopt, std::nullopt},
        {"a saved record", kSaved, WindowStateRecord{1800, 1000, 1280, 800, true, false}},
        {"16,384 bytes are read", padded, WindowStateRecord{1800, 1000, 1280, 800, true, false}},
        {"16,385 bytes are not", padded + " ", std::nullopt},
        {"not JSON", "{\"x\":", std::nullopt},
        {"a key missing", R"({"x":1,"y":2,"width":3,"height":4,"maximized":false})", std::nullopt},
        {"a position beyond the limits",
         R"({"x":100001,"y":0,"width":800,"height":600,"maximized":false,"fullscreen":false})",
         std::nullopt},
        {"a zero size",
         R"({"x":0,"y":0,"width":0,"height":600,"maximized":false,"fullscreen":false})",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new folder for each case, so "no file" really finds none and no case reads the file of
        // the one before.
        zuno::testing::TempFolder config;
        if (c.file) {
            zuno::testing::write_file(config.path() / ".window-state.json", *c.file);
        }
        EXPECT_EQ(read_window_state(config.path()), c.expected);
    }
}

TEST(WindowState, AWrittenRecordReadsBackEqual) {
    zuno::testing::TempFolder config;
    // The negative x is a valid place, as on a monitor left of the main one, and must survive the
    // round trip. The flags are the reverse of those in kSaved.
    const WindowStateRecord record{-1900, 20, 1024, 680, false, true};
    ASSERT_TRUE(write_window_state(config.path(), record));
    EXPECT_EQ(read_window_state(config.path()), record);
}

// The saved record joins two sources: the rectangle comes from the tracker's configure events, the
// two flags from the window as it is at exit.
TEST(WindowState, AMaximizedWindowSavesItsNormalRectangle) {
    FakeWindow window;
    WindowStateTracker tracker;
    window.position = ipc::PhysicalPosition{1800, 1000};
    window.size = ipc::PhysicalSize{1280, 800};
    tracker.on_configure(window);
    // Maximized, the window reports the screen's size: not taken.
    window.maximized = true;
    window.position = ipc::PhysicalPosition{0, 0};
    window.size = ipc::PhysicalSize{2560, 1400};
    tracker.on_configure(window);
    EXPECT_EQ(tracker.at_exit(window), (WindowStateRecord{1800, 1000, 1280, 800, true, false}));

    // The maximize's configure event came before the state flag: the rectangle before it.
    WindowStateTracker late;
    FakeWindow racing;
    racing.position = ipc::PhysicalPosition{1800, 1000};
    racing.size = ipc::PhysicalSize{1280, 800};
    late.on_configure(racing);
    // This event arrives while the flag is still false, so it looks like a normal rectangle.
    // at_exit must still answer the one before it, since the window turns out to be maximized
    // right after the change.
    racing.position = ipc::PhysicalPosition{0, 0};
    racing.size = ipc::PhysicalSize{2560, 1400};
    late.on_configure(racing);
    racing.maximized = true;
    EXPECT_EQ(late.at_exit(racing), (WindowStateRecord{1800, 1000, 1280, 800, true, false}));

    // Never configured and not maximized: the window is asked at exit.
    WindowStateTracker fresh;
    FakeWindow normal;
    // These numbers are the fake window's own initial position and size, as no event gave the
    // tracker a rectangle.
    EXPECT_EQ(fresh.at_exit(normal), (WindowStateRecord{0, 0, 1024, 680, false, false}));
    // Without a size there is no whole rectangle, so there is no record at all instead of one with
    // a made-up size.
    normal.size.reset();
    EXPECT_EQ(fresh.at_exit(normal), std::nullopt);
}

TEST(WindowState, TheStepsOfAMaximizeBeforeItsStateFlagAreNotTheNormalRectangle) {
    // The window manager moves the window to the corner, then gives it the screen's size; the
    // maximized flag reaches GTK after one or both steps, or before them.
    auto time = std::chrono::steady_clock::time_point{};
    // The tracker reads the time through this reference, so its clock moves only when the test
    // adds to `time`. That makes the age of each rectangle exact and the test free of real
    // waiting.
    auto at = [&] { return time; };
    // Only the position differs from the normal 1800,1000 700x400 rectangle: this is the state
    // between the move and the resize.
    const ipc::PixelRect corner{0, 0, 700, 400};
    const ipc::PixelRect screen{0, 0, 2560, 1440};
    struct Case {
        const char* reason;
        // Empty when the flag arrives before both steps.
        std::vector<ipc::PixelRect> normal_steps;  // configured before the flag came
        bool configured_after_flag;
        WindowStateRecord saved;
    };
    const Case cases[] = {
        {"the move seen, then the flag, then the resize",
         {corner},
         true,
         {1800, 1000, 700, 400, true, false}},
        {"both steps seen before the flag",
         {corner, screen},
         false,
         {1800, 1000, 700, 400, true, false}},
        {"the resize seen before the flag, the move after it",
         {{1800, 1000, 2560, 1440}},
         true,
         {1800, 1000, 700, 400, true, false}},
        {"the flag before both steps", {}, true, {1800, 1000, 700, 400, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        WindowStateTracker tracker(at);
        FakeWindow window;
        window.position = ipc::PhysicalPosition{1800, 1000};
        window.size = ipc::PhysicalSize{700, 400};
        tracker.on_configure(window);
        // Five minutes make the first rectangle a settled one, while the steps below are only 20
        // ms apart. With both steps seen, the move is 40 ms old and the resize 20 ms old when the
        // flag is set, and both must be passed over.
        time += std::chrono::minutes(5);
        for (const auto& step : c.normal_steps) {
            window.position = ipc::PhysicalPosition{step.x, step.y};
            window.size = ipc::PhysicalSize{step.width, step.height};
            tracker.on_configure(window);
            time += std::chrono::milliseconds(20);
        }
        window.maximized = true;
        window.position = ipc::PhysicalPosition{0, 0};
        window.size = ipc::PhysicalSize{2560, 1440};
        // When false, no event follows the flag, so at_exit is the first call in which the tracker
        // can see that the window is maximized.
        if (c.configured_after_flag) {
            tracker.on_configure(window);
        }
        EXPECT_EQ(tracker.at_exit(window), c.saved);
    }

    // A window the user left in the corner long before maximizing it keeps that place.
    WindowStateTracker kept(at);
    FakeWindow window;
    window.position = ipc::PhysicalPosition{1800, 1000};
    window.size = ipc::PhysicalSize{700, 400};
    kept.on_configure(window);
    time += std::chrono::minutes(1);
    window.position = ipc::PhysicalPosition{0, 0};
    kept.on_configure(window);
    // The rectangle equals `corner` above, but it is a minute old here when the flag comes, not 20
    // ms. Age is what separates a place chosen by the user from a step of the maximize, so 0,0 is
    // saved this time.
    time += std::chrono::minutes(1);
    window.maximized = true;
    window.size = ipc::PhysicalSize{2560, 1440};
    kept.on_configure(window);
    EXPECT_EQ(kept.at_exit(window), (WindowStateRecord{0, 0, 700, 400, true, false}));
}

// The size is fitted to the monitor first, then the position, then the maximized or full-screen
// state is set. For 1280x800 at 1800,1000 on 2560x1440, the right edge would be 3080 and the
// bottom 1800, so the window moves to 2560-1280=1280 and 1440-800=640. On 1280x720 the height is
// cut to 720 and only 0,0 is left.
TEST(WindowState, TheRestoreGoesOntoAMonitorThatExists) {
    struct Case {
        const char* reason;
        WindowStateRecord record;
        // In the case of the lost right monitor, x 2000 lies beyond the left one's 1920, so it
        // becomes 1920-800=1120, while y 100 already fits and stays.
        std::vector<ipc::MonitorInfo> monitors;
        std::vector<std::string> calls;
    };
    const ipc::MonitorInfo big{"A", {0, 0, 2560, 1440}, 1.0, true};
    const ipc::MonitorInfo small{"A", {0, 0, 1280, 720}, 1.0, true};
    const Case cases[] = {
        {"the same screen: as saved, then maximized",
         {1800, 1000, 640, 400, true, false},
         {big},
         {"size 640x400", "position 1800,1000", "maximize"}},
        {"partly off the screen: moved inside",
         {1800, 1000, 1280, 800, false, false},
         {big},
         {"size 1280x800", "position 1280,640"}},
        {"a lower resolution: wholly inside the work area",
         {1800, 1000, 1280, 800, false, false},
         {small},
         {"size 1280x720", "position 0,0"}},
        {"the right monitor is gone: on the left one",
         {2000, 100, 800, 600, false, false},
         {{"L", {0, 0, 1920, 1040}, 1.0, true}},
         {"size 800x600", "position 1120,100"}},
        {"full screen comes back",
         {10, 10, 800, 600, false, true},
         {big},
         {"size 800x600", "position 10,10", "fullscreen on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        FakeWindow window;
        window.all_monitors = c.monitors;
        restore_window_state(window, c.record);
        // Compares the order as well as the values: a size set after the position, or a maximize
        // before either, fails here.
        EXPECT_EQ(window.calls, c.calls);
    }
    FakeWindow untouched;
    // Without a record the window gets no call, which leaves it as it was created.
    EXPECT_EQ(restore_window_state(untouched, std::nullopt), std::nullopt);
    EXPECT_TRUE(untouched.calls.empty()) << "no file: the creation size";
}

TEST(WindowState, AFailedSaveIsLoggedAtWarn) {
    zuno::testing::TempFolder root;
    // "config" is a regular file here, so nothing can be written inside it and the save has to
    // fail.
    zuno::testing::write_file(root.path() / "config", "");
    WindowStateTracker tracker;
    FakeWindow window;
    zuno::testing::ScopedRecordingSink sink;
    save_window_state(root.path() / "config", tracker, window);
    // One failed save gives one record, and the checks below rely on it being there.
    ASSERT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(sink->records()[0].message, "Could not save the window state");
    EXPECT_EQ(sink->records()[0].level, domain::log::Level::Warn);
}

}  // namespace
}  // namespace zuno::core::app
