// The full layout's geometry at window creation: the restore of a window that came back too
// small, then the minimum size, over a window that records what is asked of it.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "startup/fake_window.hpp"
#include "zuno/core/app/window_geometry.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::app {
namespace {

// The main window's fake, with the geometry changes recorded by kind: "size", "position",
// "maximize", "reset" (the logical size).
struct FakeGeometry : FakeWindow {
    // Makes both state queries return an error, to test how the geometry code goes on without an
    // answer.
    bool fail_state_queries = false;

    // Clears the size inherited from FakeWindow, so a test that needs a readable size must set one
    // first.
    FakeGeometry() { size.reset(); }

    std::expected<bool, std::string> is_maximized() const override {
        if (fail_state_queries)
            return std::unexpected("no state");
        return maximized;
    }
    std::expected<bool, std::string> is_fullscreen() const override {
        if (fail_state_queries)
            return std::unexpected("no state");
        return fullscreen;
    }
    // Records the call before deciding whether it fails, so a refused change still shows up in
    // calls. An empty fail_on matches no kind, and so every change succeeds.
    std::expected<void, std::string> change(std::string call, std::string_view kind) {
        calls.push_back(std::move(call));
        if (fail_on == kind)
            return std::unexpected(fmt::format("{} refused", kind));
        return {};
    }
    std::expected<void, std::string> set_inner_size(PhysicalSize wanted) override {
        auto done = change(fmt::format("size {}x{}", wanted.width, wanted.height), "size");
        // The size changes only on success, and the minimum step depends on it. After a restore to
        // 1280x800 that step finds the window large enough; after a refused resize it still sees
        // 400x300 and resets.
        if (done)
            size = wanted;
        return done;
    }
    std::expected<void, std::string> set_inner_size_logical(double w, double h) override {
        // Records the request but leaves size as it was, so a test cannot read the effect of a
        // reset from the window, only from calls.
        return change(fmt::format("logical size {}x{}", w, h), "reset");
    }
    std::expected<void, std::string> set_outer_position(ipc::PhysicalPosition at) override {
        return change(fmt::format("position {},{}", at.x, at.y), "position");
    }
    // The maximized flag stays false here, so after restoring a maximized record the minimum step
    // still judges the window by its restored size.
    std::expected<void, std::string> maximize() override { return change("maximize", "maximize"); }
};

using Calls = std::vector<std::string>;

// One window state and saved record, with the calls and messages expected after both steps. The
// maximized and fullscreen flags describe the window before the restore.
struct Row {
    const char* why;
    PhysicalSize size;
    double scale;
    std::optional<FullGeometry> record;
    bool maximized;
    bool fullscreen;
    std::string fail_on;
    Calls calls;
    std::vector<std::string> lines;  // messages logged, in order
};

// These two strings must stay above kRows: globals in one file are initialised in order, and the
// table copies them while it is being built.
const std::string kTooSmall =
    "Restored window is too small for the full layout; resetting its size";
const std::string kRestoreFailed = "Could not restore the full layout's geometry";

// Sizes are physical and are divided by the scale before the test against 640 x 400 logical. So
// 960x600 at 1.5 gives exactly 640x400 and passes, 639 wide at 1.0 fails, and a saved 1200x900 at
// 2.0 gives 600x450 and is not restored. The same limit applies to the window and to the saved
// record.
const Row kRows[] = {
    {"too small with a large saved record: restored, then large enough",
     {400, 300},
     1.0,
     FullGeometry{{10, 20, 1280, 800}, false},
     false,
     false,
     "",
     {"size 1280x800", "position 10,20"},
     {}},
    {"too small, no saved record: reset to 1024 x 680",
     {400, 300},
     1.0,
     std::nullopt,
     false,
     false,
     "",
     {"logical size 1024x680"},
     {kTooSmall}},
    {"too small, the saved record too small itself: reset",
     {400, 300},
     1.0,
     FullGeometry{{0, 0, 600, 800}, false},
     false,
     false,
     "",
     {"logical size 1024x680"},
     {kTooSmall}},
    {"the width alone counts",
     {639, 900},
     1.0,
     std::nullopt,
     false,
     false,
     "",
     {"logical size 1024x680"},
     {kTooSmall}},
    {"large enough: the saved record is not used",
     {1200, 800},
     1.0,
     FullGeometry{{0, 0, 1600, 1000}, false},
     false,
     false,
     "",
     {},
     {}},
    {"maximized: neither step changes anything",
     {400, 300},
     1.0,
     FullGeometry{{0, 0, 1280, 800}, false},
     true,
     false,
     "",
     {},
     {}},
    {"fullscreen: neither step changes anything",
     {400, 300},
     1.0,
     std::nullopt,
     false,
     true,
     "",
     {},
     {}},
    {"a saved maximized record: size, position, then maximize",
     {400, 300},
     1.0,
     FullGeometry{{-5, 7, 1280, 800}, true},
     false,
     false,
     "",
     {"size 1280x800", "position -5,7", "maximize"},
     {}},
    {"scale 1.5: 960 x 600 physical is 640 x 400 logical, large enough",
     {960, 600},
     1.5,
     std::nullopt,
     false,
     false,
     "",
     {},
     {}},
    {"scale 2: a saved 1200 x 900 is 600 logical wide, too small to restore",
     {800, 600},
     2.0,
     FullGeometry{{0, 0, 1200, 900}, false},
     false,
     false,
     "",
     {"logical size 1024x680"},
     {kTooSmall}},
    {"a failed resize ends the restore; the minimum step still runs",
     {400, 300},
     1.0,
     FullGeometry{{0, 0, 1280, 800}, true},
     false,
     false,
     "size",
     {"size 1280x800", "logical size 1024x680"},
     {kRestoreFailed, kTooSmall}},
    {"a failed move ends the restore before maximizing",
     {400, 300},
     1.0,
     FullGeometry{{0, 0, 1280, 800}, true},
     false,
     false,
     "position",
     {"size 1280x800", "position 0,0"},
     {kRestoreFailed}},
    {"a failed reset is logged and creation goes on",
     {400, 300},
     1.0,
     std::nullopt,
     false,
     false,
     "reset",
     {"logical size 1024x680"},
     {kTooSmall, "Could not reset the window size"}},
};

TEST(FullLayoutGeometry, RestoreThenMinimumSize) {
    for (const auto& row : kRows) {
        zuno::testing::ScopedRecordingSink sink;
        FakeGeometry window;
        window.size = row.size;
        window.scale = row.scale;
        window.maximized = row.maximized;
        window.fullscreen = row.fullscreen;
        window.fail_on = row.fail_on;
        // The order matters: the restore may already make the window large enough, and then the
        // minimum step has nothing to do. Run the other way round, the first row would log a reset
        // it does not expect.
        restore_full_layout_geometry(window, row.record);
        enforce_full_layout_minimum(window);
        EXPECT_EQ(window.calls, row.calls) << row.why;
        std::vector<std::string> lines;
        for (const auto& record : sink->records())
            lines.push_back(record.message);
        EXPECT_EQ(lines, row.lines) << row.why;
    }
}

// Takes one failure from each step and checks the record in full. At scale 1.0 the 600 wide window
// is too small, so the restore starts; its resize succeeds and its move is refused, which gives
// the first record.
TEST(FullLayoutGeometry, LogLinesCarryTheLogicalSizeAndTheirTargets) {
    zuno::testing::ScopedRecordingSink sink;
    FakeGeometry window;
    window.size = PhysicalSize{600, 450};
    window.scale = std::nullopt;       // an unreadable scale counts as 1.0
    window.fail_state_queries = true;  // failed state queries count as "no"
    window.fail_on = "position";
    restore_full_layout_geometry(window, FullGeometry{{3, 4, 1280, 800}, false});
    // The restore has just set the size to 1280x800, which would pass the minimum. Making it small
    // again is what brings out the second record.
    window.size = PhysicalSize{601, 399};
    enforce_full_layout_minimum(window);
    auto records = sink->records();
    // Both records are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].target, "zuno_lib::app::layout");
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    // The text is the one that change returned, so the window's own error reaches the log.
    EXPECT_EQ(std::get<std::string>(records[0].fields.at(0).value), "position refused");
    EXPECT_EQ(records[1].target, "zuno_lib::app::window");
    EXPECT_EQ(records[1].level, domain::log::Level::Info);
    ASSERT_EQ(records[1].fields.size(), 2u);
    EXPECT_EQ(records[1].fields[0].name, "width");
    // With the scale counted as 1.0 the logical width equals the physical one, and the field holds
    // it as a double.
    EXPECT_EQ(std::get<double>(records[1].fields[0].value), 601.0);
    EXPECT_EQ(records[1].fields[1].name, "height");
    EXPECT_EQ(std::get<double>(records[1].fields[1].value), 399.0);
}

// Geometry lookups without a window size stop both steps.
TEST(FullLayoutGeometry, AnUnreadableSizeChangesNothing) {
    FakeGeometry window;
    window.size = std::nullopt;
    // The saved record is large enough to be restored, so the empty call list can only come from
    // the missing window size.
    restore_full_layout_geometry(window, FullGeometry{{0, 0, 1280, 800}, false});
    enforce_full_layout_minimum(window);
    EXPECT_TRUE(window.calls.empty());
}

}  // namespace
}  // namespace zuno::core::app
