// Switching layouts over a recording window: what each switch requests, what it remembers and
// writes, and what a refused request or a failed write leaves behind.
#include <gtest/gtest.h>

#include <functional>

#include "helpers/temp_folder.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/layout/layout_switch.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::layout {
namespace {

using app::FakeWindow;
using Calls = std::vector<std::string>;

// `switch_layout_mode` is driven against a `FakeWindow` that records requests as text and can be
// told to refuse one. The window's monitor, position and size go in, and the tests then compare
// the ordered requests, the `LayoutState` and the layout file in a temporary folder. State and
// file change only after the window has accepted all requests, so a refusal leaves both as they
// were, while a failed write still keeps the new state. The last test goes through the
// `set_layout_mode` command to check the JSON that callers see.
const ipc::MonitorInfo kHiDpi{"DP-1", {0, 0, 2880, 1560}, 1.5, true};
const ipc::MonitorInfo kPlain{"HDMI-1", {0, 0, 1920, 1040}, 1.0, true};

// GoogleTest builds a new fixture for each test, so the folder starts empty and no layout file
// passes from one test to the next. Tests that loop over rows share the one folder between their
// rows.
class LayoutSwitch : public ::testing::Test {
  protected:
    // Only the config folder is filled in, the one these tests look into. Each call makes a new
    // object, but all of them point to the same temporary folder, so states made from them share
    // one file.
    std::shared_ptr<const ipc::AppFolders> folders() {
        auto f = std::make_shared<ipc::AppFolders>();
        f->config = config.path();
        return f;
    }
    std::filesystem::path file() const { return config.path() / "window-layout.json"; }

    zuno::testing::TempFolder config;
    domain::GeneralSettings general;  // compactAlwaysOnTop on, nativeTitleBar off
};

// GCC 12 reports a false "may be used uninitialized" in the table's inlined destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST_F(LayoutSwitch, EachSwitchRequestsRemembersAndWrites) {
    // `given` prepares the window and the settings before the switch. `calls` is compared as a
    // whole, so the order of requests counts as much as their text. `after` is held against both
    // the state in memory and the file read back.
    struct Case {
        const char* reason;
        LayoutMode from;
        SavedLayout saved;
        std::function<void(FakeWindow&, domain::GeneralSettings&)> given;
        LayoutMode to;
        Calls calls;
        SavedLayout after;
    };
    // Sizes are table values times the scale: at 1.5 the bar's 380x84 becomes 570x126 and its
    // minimum 340x84 becomes 510x126. The old minimum is removed before the new size is requested,
    // since a 640x400 minimum would stand in the way of a small player. Clamping the square gives
    // 1920 - 300 = 1620 and 1040 - 300 = 740. What was raised or clamped for the window is not
    // written back: the stored strip stays 200x40 and the square stays at 1800,900.
    const Case cases[] = {
        {"the first bar at scale 1.5: its default and minimum, the window stays where it was",
         LayoutMode::Full,
         {},
         [](FakeWindow& w, auto&) {
             w.monitor = kHiDpi;
             w.position = ipc::PhysicalPosition{100, 100};
             w.size = ipc::PhysicalSize{1536, 1020};
         },
         LayoutMode::MiniBar,
         {"fullscreen off", "min size none", "decorations off", "on top on", "size 570x126",
          "min size 510x126", "position 100,100"},
         {FullGeometry{{100, 100, 1536, 1020}, false}, LayoutMode::MiniBar, {}}},
        {"a stored 200 x 40 strip is raised to its minimum",
         LayoutMode::Full,
         {std::nullopt, std::nullopt, {{"HDMI-1|miniStrip", {10, 20, 200, 40}}}},
         [](FakeWindow& w, auto& g) {
             w.monitor = kPlain;
             w.size.reset();  // the full window's size is unknown: `full` stays as it was
             g.compact_always_on_top = false;
         },
         LayoutMode::MiniStrip,
         {"fullscreen off", "min size none", "decorations off", "on top off", "size 320x48",
          "min size 320x48", "position 10,20"},
         {std::nullopt, LayoutMode::MiniStrip, {{"HDMI-1|miniStrip", {10, 20, 200, 40}}}}},
        {"a position outside the work area is moved inside; the size is not reduced",
         LayoutMode::Full,
         {std::nullopt, std::nullopt, {{"HDMI-1|miniSquare", {1800, 900, 300, 300}}}},
         [](FakeWindow& w, auto&) {
             w.monitor = kPlain;
             w.size.reset();
         },
         LayoutMode::MiniSquare,
         {"fullscreen off", "min size none", "decorations off", "on top on", "size 300x300",
          "min size 200x200", "position 1620,740"},
         {std::nullopt, LayoutMode::MiniSquare, {{"HDMI-1|miniSquare", {1800, 900, 300, 300}}}}},
        {"a failed monitor query: the window's scale, an empty key and no clamp",
         LayoutMode::MiniBar,
         {std::nullopt, LayoutMode::MiniBar, {}},
         [](FakeWindow& w, auto&) {
             w.scale = 2.0;
             w.position = ipc::PhysicalPosition{50'000, 50'000};
             w.size = ipc::PhysicalSize{760, 168};
         },
         LayoutMode::MiniSquare,
         {"fullscreen off", "min size none", "decorations off", "on top on", "size 600x600",
          "min size 400x400", "position 50000,50000"},
         {std::nullopt, LayoutMode::MiniSquare, {{"|miniBar", {50'000, 50'000, 760, 168}}}}},
        {"back to full without remembered geometry: the default size, no move, no maximize",
         LayoutMode::MiniBar,
         {std::nullopt, LayoutMode::MiniBar, {}},
         [](FakeWindow& w, auto&) {
             w.monitor = kPlain;
             w.position = ipc::PhysicalPosition{7, 8};
             w.size = ipc::PhysicalSize{380, 84};
         },
         LayoutMode::Full,
         {"fullscreen off", "min size none", "on top off", "decorations off", "size 1024x680",
          "min size 640x400"},
         {std::nullopt, LayoutMode::MiniBar, {{"HDMI-1|miniBar", {7, 8, 380, 84}}}}},
        {"a remembered 600 x 700 is too narrow: the default size, the stored position",
         LayoutMode::MiniBar,
         {FullGeometry{{30, 40, 600, 700}, false}, LayoutMode::MiniBar, {}},
         [](FakeWindow& w, auto& g) {
             w.size.reset();
             g.native_title_bar = true;
         },
         LayoutMode::Full,
         {"fullscreen off", "min size none", "on top off", "decorations on", "size 1024x680",
          "min size 640x400", "position 30,40"},
         {FullGeometry{{30, 40, 600, 700}, false}, LayoutMode::MiniBar, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        LayoutState state(folders(), {});
        // Puts the row's starting mode and remembered layout in place directly, without a request
        // to the window.
        state.commit(c.from, c.saved);
        FakeWindow window;
        // A copy for each row: some rows change a setting, and that must not reach the rows after
        // them.
        domain::GeneralSettings settings = general;
        c.given(window, settings);
        // Compact to compact and compact to full take the same route: the window's present
        // geometry is stored under the mode being left, then the new mode's requests follow.
        // Without a known size nothing is stored for the mode being left, which is why those rows
        // reset `size`.
        auto answer = switch_layout_mode(state, window, settings, c.to);
        // ASSERT, because the next line reads through the answer. It ends the whole test, so the
        // rows after a refused one are not run.
        ASSERT_TRUE(answer) << answer.error();
        EXPECT_EQ(answer->mode, c.to);
        EXPECT_EQ(window.changes(), c.calls);
        EXPECT_EQ(state.saved(), c.after);
        // Reads the file from disk again, so a switch that updated only the memory would fail
        // here.
        EXPECT_EQ(load_window_layout(config.path()), c.after) << "the file holds the same";
    }
}

#pragma GCC diagnostic pop

TEST_F(LayoutSwitch, AMaximizedFullWindowComesBackWhereItWasAndMaximized) {
    LayoutState state(folders(), {});
    FakeWindow window;
    window.position = ipc::PhysicalPosition{50, 60};
    window.size = ipc::PhysicalSize{1280, 800};
    // Position and size stand for the normal geometry; the flag has to be remembered beside them,
    // or the way back could not maximize again.
    window.maximized = true;

    ASSERT_TRUE(switch_layout_mode(state, window, general, LayoutMode::MiniBar));
    EXPECT_EQ(window.changes().front(), "unmaximize") << "restored before its size is taken";
    EXPECT_EQ(state.full(), (FullGeometry{{50, 60, 1280, 800}, true}));

    // Empties the record, so that the list below holds the second switch alone.
    window.calls.clear();
    auto back = switch_layout_mode(state, window, general, LayoutMode::Full);
    ASSERT_TRUE(back);
    // 1280x800 is above the 640x400 minimum, so the remembered size is used and not the default.
    // The maximize comes last, after size and position are set, so the window has its normal place
    // to return to from the maximized state.
    EXPECT_EQ(window.changes(),
              (Calls{"fullscreen off", "min size none", "on top off", "decorations off",
                     "size 1280x800", "min size 640x400", "position 50,60", "maximize"}));
    // The last compact mode outlives the return to full; it is the mode left, not the one entered.
    EXPECT_EQ(*back, (LayoutStateDto{LayoutMode::Full, LayoutMode::MiniBar}));
}

TEST_F(LayoutSwitch, TheSameModeTouchesNeitherTheWindowNorTheFile) {
    // A new state starts in the full mode, so the request for Full below is no change.
    LayoutState state(folders(), {});
    FakeWindow window;
    auto answer = switch_layout_mode(state, window, general, LayoutMode::Full);
    ASSERT_TRUE(answer);
    // With nothing remembered the answer still names a compact mode, the bar, although the saved
    // value itself is empty.
    EXPECT_EQ(*answer, (LayoutStateDto{LayoutMode::Full, LayoutMode::MiniBar}));
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(LayoutSwitch, EachCompactModeKeepsItsOwnPlacementPerMonitor) {
    LayoutState state(folders(), {});
    // Starts in the bar without a switch, so the first geometry stored is the one set just below.
    state.commit(LayoutMode::MiniBar, {});
    FakeWindow window;
    window.monitor = kPlain;
    window.position = ipc::PhysicalPosition{16, 940};
    window.size = ipc::PhysicalSize{380, 84};
    ASSERT_TRUE(switch_layout_mode(state, window, general, LayoutMode::MiniSquare));
    // Acts as a user's drag to another monitor: the square was opened on HDMI-1 but is left on
    // DP-2. The key takes the monitor at the time of leaving, hence "DP-2|miniSquare" below.
    window.position = ipc::PhysicalPosition{1604, 724};
    window.monitor = ipc::MonitorInfo{"DP-2", {0, 0, 1920, 1040}, 1.0, false};
    ASSERT_TRUE(switch_layout_mode(state, window, general, LayoutMode::MiniBar));
    const auto minis = state.saved().minis;
    EXPECT_EQ(minis.at("HDMI-1|miniBar"), (Placement{16, 940, 380, 84}));
    // The test sets no 300x300 itself. It is the size the first switch requested at scale 1.0,
    // which the fake window took on and the second switch then read.
    EXPECT_EQ(minis.at("DP-2|miniSquare"), (Placement{1604, 724, 300, 300}));
    EXPECT_EQ(state.saved().last_mini, LayoutMode::MiniBar);
}

TEST_F(LayoutSwitch, ARefusedRequestLeavesTheStateAndTheFile) {
    struct Case {
        const char* reason;
        LayoutMode from;
        LayoutMode to;
        std::string fail_on;
    };
    // One row for each kind of request, in the order in which they are made, so the switch is
    // stopped at every stage. "min size 340x84" is the bar's minimum at scale 1 and so differs
    // from the earlier "min size none".
    const Case cases[] = {
        {"restoring the maximized full window", LayoutMode::Full, LayoutMode::MiniBar,
         "unmaximize"},
        {"leaving full screen", LayoutMode::Full, LayoutMode::MiniBar, "fullscreen off"},
        {"removing the minimum", LayoutMode::Full, LayoutMode::MiniBar, "min size none"},
        {"the frame", LayoutMode::Full, LayoutMode::MiniBar, "decorations"},
        {"on top", LayoutMode::Full, LayoutMode::MiniBar, "on top on"},
        {"the size", LayoutMode::Full, LayoutMode::MiniBar, "size"},
        {"the new minimum", LayoutMode::Full, LayoutMode::MiniBar, "min size 340x84"},
        {"the position", LayoutMode::Full, LayoutMode::MiniBar, "position"},
        {"on top off for the full window", LayoutMode::MiniBar, LayoutMode::Full, "on top off"},
        {"maximizing the full window again", LayoutMode::MiniBar, LayoutMode::Full, "maximize"},
    };
    // Chosen so that a leak shows: a completed switch to the bar would turn `last_mini` from the
    // square into the bar. The maximized flag is needed by the last row, as without it a return to
    // full requests no maximize.
    const SavedLayout before{FullGeometry{{1, 2, 1280, 800}, true}, LayoutMode::MiniSquare, {}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::remove(file());
        // Not a layout at all, so any write by the switch, even one with unchanged values, would
        // alter these bytes.
        zuno::testing::write_file(file(), "old bytes");
        LayoutState state(folders(), {});
        state.commit(c.from, before);
        FakeWindow window;
        // An unmaximize is requested only of a maximized window, so the first row needs this to
        // reach its refusal.
        window.maximized = c.from == LayoutMode::Full;
        window.fail_on = c.fail_on;
        auto answer = switch_layout_mode(state, window, general, c.to);
        ASSERT_FALSE(answer);
        EXPECT_FALSE(answer.error().empty()) << "the window's own error";
        EXPECT_EQ(state.mode(), c.from);
        // By the time a late request such as the position is refused, the full window's geometry
        // has been read. It must stay out of the state, since the switch did not happen.
        EXPECT_EQ(state.saved(), before) << "the geometry taken on the way is not kept";
        EXPECT_EQ(zuno::testing::read_file(file()), "old bytes");
    }
}

TEST_F(LayoutSwitch, AFailedWriteIsLoggedAndTheNewStateKept) {
    zuno::testing::write_file(config.path() / "blocker", "");
    auto blocked = std::make_shared<ipc::AppFolders>();
    // The path names a regular file, so no layout file can be created beneath it. This fails for
    // every user, which a folder without write permission would not do for an administrator.
    blocked->config = config.path() / "blocker";  // a file where the folder should be
    LayoutState state(blocked, {});
    FakeWindow window;
    // Has to exist before the switch, as it can only hold what is logged while it is in place.
    zuno::testing::ScopedRecordingSink sink;
    auto answer = switch_layout_mode(state, window, general, LayoutMode::MiniVisualizer);
    ASSERT_TRUE(answer);
    // The answer is a success even though nothing was saved: the window has already changed, and
    // the state has to agree with it.
    EXPECT_EQ(*answer, (LayoutStateDto{LayoutMode::MiniVisualizer, LayoutMode::MiniVisualizer}));
    EXPECT_EQ(state.mode(), LayoutMode::MiniVisualizer);
    bool warned = false;
    // Looks for one matching record among any others, so further log lines during the switch do
    // not fail the test.
    for (const auto& record : sink->records()) {
        warned |= record.message == "Could not save the window layout" &&
                  record.level == domain::log::Level::Warn;
    }
    EXPECT_TRUE(warned);
}

// The command: its wire answer, its wire error with the window's error as source.
TEST_F(LayoutSwitch, TheCommandAnswersTheStateOrWindowResizeFailed) {
    ipc::HeadlessHost host;
    ipc::register_window_commands(host.router());
    auto window = std::make_shared<FakeWindow>();
    host.app().states().find_or_create<ipc::MainWindowSlot>()->set(window);
    host.app().states().manage(std::make_shared<ipc::AppState>());
    // The test keeps its own pointer to the managed state, to see the mode after a refusal without
    // asking through a command.
    auto state = std::make_shared<LayoutState>(folders(), SavedLayout{});
    host.app().states().manage(state);

    auto bar = host.invoke("set_layout_mode", nlohmann::json{{"mode", "miniBar"}});
    // Compared as text, which also fixes the order of the keys. The default nlohmann object sorts
    // its keys and would put `lastMini` first, so comparing parsed values would not notice a
    // change of order.
    EXPECT_EQ(bar.json, R"({"mode":"miniBar","lastMini":"miniBar"})");

    // Set only after the first switch, which needs its own size request to go through.
    window->fail_on = "size";
    auto refused = host.invoke("set_layout_mode", nlohmann::json{{"mode", "full"}});
    // Compared as parsed JSON, so here the order of the keys does not matter, but an additional or
    // absent key does.
    EXPECT_EQ(refused.value(), (nlohmann::json{{"code", "WINDOW_RESIZE_FAILED"},
                                               {"message", "Failed to change the window mode"},
                                               {"severity", "low"}}));
    EXPECT_EQ(state->mode(), LayoutMode::MiniBar);

    auto unknown = host.invoke("set_layout_mode", nlohmann::json{{"mode", "tiny"}});
    // A mode that cannot be read is turned down with a plain string, not with the code, message
    // and severity object of a failed switch.
    EXPECT_EQ(unknown.kind, ipc::ReplyKind::Reject);
    EXPECT_NE(unknown.value().get<std::string>().find("miniVisualizer"), std::string::npos)
        << "the rejection lists the five names";
}

}  // namespace
}  // namespace zuno::core::layout
