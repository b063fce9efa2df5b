// The snap after a compact player was moved, on a manual clock: only the last of many moves
// acts, 350 ms after it; the full window never writes; the snap's own move gives one more write
// and no second move; a snap and a switch that overlap leave the copy of the one that saved last.
#include <gtest/gtest.h>

#include <thread>

#include "helpers/manual_clock.hpp"
#include "helpers/temp_folder.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/layout/layout_switch.hpp"
#include "zuno/core/layout/window_moved.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::layout {
namespace {

using namespace std::chrono_literals;
using app::FakeWindow;

const ipc::MonitorInfo kMonitor{"HDMI-1", {0, 0, 1920, 1040}, 1.0, true};

class SnapAfterMove : public ::testing::Test {
  protected:
    SnapAfterMove() {
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = config.path();
        layout = std::make_shared<LayoutState>(folders, SavedLayout{});
        layout->commit(LayoutMode::MiniBar, {});
        host.app().states().manage(layout);
        host.app().states().find_or_create<ipc::MainWindowSlot>()->set(window);
        window->monitor = kMonitor;
        window->position = ipc::PhysicalPosition{100, 900};
        window->size = ipc::PhysicalSize{380, 84};
        host.app().states().manage(std::make_shared<SnapServicesSlot>(SnapServicesSlot{
            {[this](std::function<void()> task) { tasks.emplace_back(std::move(task)); },
             &clock}}));
    }
    ~SnapAfterMove() override { join_all(); }

    void snap_to_corner(bool on) {
        domain::Settings settings;
        settings.general.compact_snap_to_corner = on;
        auto state = std::make_shared<ipc::AppState>();
        state->settings = std::make_shared<SettingsService>(store::Store{}, settings);
        host.app().states().manage(state);
    }
    // A move or resize, once its task sleeps on the clock.
    void move() {
        on_main_window_moved(host.app());
        ASSERT_TRUE(clock.wait_for_sleeper(clock.ms() + 350ms));
    }
    void join_all() {
        for (auto& task : tasks) {
            if (task.joinable()) {
                task.join();
            }
        }
    }
    std::filesystem::path file() const { return config.path() / "window-layout.json"; }

    zuno::testing::TempFolder config;
    zuno::testing::ManualClock clock;
    ipc::HeadlessHost host;
    std::shared_ptr<LayoutState> layout;
    std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
    std::vector<std::thread> tasks;
};

TEST_F(SnapAfterMove, OnlyTheLastOfManyMovesWrites350MsAfterIt) {
    snap_to_corner(false);
    for (int step = 0; step <= 20; ++step) {  // a drag of 2 s, a move every 100 ms
        move();
        clock.advance(100ms);
    }
    clock.set(2349ms);  // the last move was at 2000 ms
    for (std::size_t i = 0; i + 1 < tasks.size(); ++i) {
        tasks[i].join();  // each earlier task found a later move and ended
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
    clock.set(2350ms);
    join_all();
    EXPECT_EQ(tasks.size(), 21u);
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(load_window_layout(config.path()).minis.at("HDMI-1|miniBar"),
              (Placement{100, 900, 380, 84}))
        << "with the snap off the player stays where it was dropped";
    EXPECT_TRUE(window->calls.empty());
}

TEST_F(SnapAfterMove, TheFullWindowNeverStartsATask) {
    layout->commit(LayoutMode::Full, {});
    const auto before = layout->move_generation();
    on_main_window_moved(host.app());
    EXPECT_TRUE(tasks.empty());
    EXPECT_EQ(layout->move_generation(), before);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SnapAfterMove, TheSnapsOwnMoveGivesOneMoreWriteAndNoSecondMove) {
    snap_to_corner(true);
    move();
    clock.advance(350ms);
    join_all();
    EXPECT_EQ(window->calls, (std::vector<std::string>{"position 16,940"}));
    EXPECT_EQ(layout->saved().minis.at("HDMI-1|miniBar"), (Placement{16, 940, 380, 84}));
    ASSERT_TRUE(std::filesystem::exists(file()));
    std::filesystem::remove(file());

    move();  // the configure event of the snap's own move
    clock.advance(350ms);
    join_all();
    EXPECT_EQ(window->calls.size(), 1u) << "already in its corner: no second move";
    EXPECT_TRUE(std::filesystem::exists(file())) << "stored and written once more";
}

TEST_F(SnapAfterMove, AFailedSnapStoresThePositionTheWindowHad) {
    snap_to_corner(true);
    window->fail_on = "position";
    move();
    clock.advance(350ms);
    join_all();
    EXPECT_EQ(layout->saved().minis.at("HDMI-1|miniBar"), (Placement{100, 900, 380, 84}));
}

TEST_F(SnapAfterMove, WithoutAMonitorTheTaskEndsWithoutWriting) {
    snap_to_corner(true);
    window->monitor.reset();
    move();
    clock.advance(350ms);
    join_all();
    EXPECT_TRUE(window->calls.empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SnapAfterMove, OfASnapAndASwitchTheLastSaverDecides) {
    snap_to_corner(false);
    // A switch, then a snap task of the new player that saves after it: the snap's copy stands,
    // with the switch's `last_mini` and the bar's placement the switch stored.
    domain::GeneralSettings general;
    ASSERT_TRUE(switch_layout_mode(*layout, *window, general, LayoutMode::MiniSquare));
    window->calls.clear();
    window->position = ipc::PhysicalPosition{40, 50};
    move();
    clock.advance(350ms);
    join_all();
    const SavedLayout after_snap = layout->saved();
    EXPECT_EQ(after_snap.minis.at("HDMI-1|miniSquare"), (Placement{40, 50, 300, 300}));
    EXPECT_EQ(after_snap.minis.at("HDMI-1|miniBar"), (Placement{100, 900, 380, 84}));
    EXPECT_EQ(load_window_layout(config.path()), after_snap);

    // A snap task that wakes after a switch back to the full window does nothing; the switch's
    // copy stays in the file.
    move();
    ASSERT_TRUE(switch_layout_mode(*layout, *window, general, LayoutMode::Full));
    const SavedLayout after_switch = layout->saved();
    clock.advance(350ms);
    join_all();
    EXPECT_EQ(layout->saved(), after_switch);
    EXPECT_EQ(load_window_layout(config.path()), after_switch);
}

}  // namespace
}  // namespace zuno::core::layout
