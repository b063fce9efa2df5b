// The layouts on a real GtkWindow, on an X display of the test's own with openbox, read back
// as other X clients see them (xwininfo, xprop): each mode's size and minimum at GDK_SCALE 1
// and 2, the frame and the keep-above state of the compact players, the frame's theme variant,
// a dragged bar snapped to its corner and saved, and a saved place on a monitor that is gone.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <atomic>
#include <regex>

#include "app/window/configure_events.hpp"
#include "app/window/gtk_main_window.hpp"
#include "helpers/temp_folder.hpp"
#include "platform/gtk/glib_main_thread.hpp"
#include "zuno/core/app/main_window_events.hpp"
#include "zuno/core/app/window_state.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/core/layout/window_moved.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/window/main_thread_window.hpp"
#include "zuno/core/window/window_frame.hpp"
#include "zuno/testing/own_x_display.hpp"

namespace {

using namespace std::chrono_literals;
namespace core = zuno::core;
using zuno::testing::output_of;
using zuno::testing::wait_while_gtk_runs;

struct XGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const XGeometry&) const = default;
};

// Each test calls start itself because the scale and the screen differ between tests. The fixture
// then joins a real GTK window, the app's states and command router, and a private X display, so a
// layout command runs through the router and its effect is read back from the X server.
class RealLayouts : public ::testing::Test {
  protected:
    void start(int scale, const std::string& screen,
               const std::vector<std::string>& before_gtk = {}) {
        // GDK takes its scale when it opens a display, so a process that already has one cannot
        // switch to another scale or screen. The test is skipped then, and each of these tests
        // needs a process of its own to run.
        if (GdkDisplay* other = gdk_display_get_default(); other != nullptr) {
            GTEST_SKIP() << "GTK already runs on " << gdk_display_get_name(other);
        }
        // Must be in the environment before the display is opened; setting it later has no effect
        // on the scale.
        if (scale != 1) {
            setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
        }
        // Commands that must shape the display before GTK reads it (the monitors).
        const std::string failed = x_.start(screen);
        ASSERT_TRUE(failed.empty()) << failed;
        for (const auto& command : before_gtk) {
            ASSERT_EQ(std::system(("DISPLAY=" + x_.name() + " " + command).c_str()), 0) << command;
        }
        ASSERT_TRUE(x_.start_window_manager()) << "openbox did not start";
        main_ = std::make_unique<core::platform::gtk::GlibMainThread>();

        widget_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(widget_), "Zuno");
        gtk_window_set_screen(GTK_WINDOW(widget_), x_.screen());
        gtk_window_set_default_size(GTK_WINDOW(widget_), 1024, 680);
        gtk_window_set_decorated(GTK_WINDOW(widget_), FALSE);
        // A press anywhere starts the window manager's move, as the page's title bar does.
        g_signal_connect(widget_, "button-press-event",
                         G_CALLBACK(+[](GtkWidget* w, GdkEventButton* e, gpointer) -> gboolean {
                             // The window manager takes over the pointer from here, which is why
                             // the root coordinates and the time of the press are passed on.
                             // Returning TRUE ends the handling of the press.
                             gtk_window_begin_move_drag(GTK_WINDOW(w), static_cast<gint>(e->button),
                                                        static_cast<gint>(e->x_root),
                                                        static_cast<gint>(e->y_root), e->time);
                             return TRUE;
                         }),
                         nullptr);
        gtk_widget_add_events(widget_, GDK_BUTTON_PRESS_MASK);
        gtk_window_move(GTK_WINDOW(widget_), 200, 150);

        auto gtk_window = std::make_shared<core::platform::gtk::GtkMainWindow>(widget_);
        // The tests and the commands share this one wrapped window: it goes into the slot the
        // commands look in and is kept in window_ for direct calls.
        window_ = core::windowing::on_main_thread(gtk_window, *main_);
        auto& states = host_.app().states();
        states.find_or_create<core::ipc::MainWindowSlot>()->set(window_);
        auto state = std::make_shared<core::ipc::AppState>();
        state->settings = std::make_shared<core::SettingsService>(zuno::store::Store{}, settings_);
        states.manage(state);
        auto folders = std::make_shared<core::ipc::AppFolders>();
        folders->config = config_.path();
        // Starts from an empty saved layout, with the temporary folder as the config folder, so
        // what a test finds in window-layout.json was written during that test.
        layout_ = std::make_shared<core::layout::LayoutState>(folders, core::layout::SavedLayout{});
        states.manage(layout_);
        states.manage(std::make_shared<core::layout::SnapServicesSlot>(
            core::layout::SnapServicesSlot{{[this](std::function<void()> task) {
                                                // Each snap task gets a thread of its own, since it
                                                // waits for the main thread and would block if it
                                                // ran there. The counter rises after the task
                                                // returns, which tells TearDown when joining no
                                                // longer has to wait for GTK.
                                                tasks_.emplace_back([this, task = std::move(task)] {
                                                    task();
                                                    ++finished_;
                                                });
                                            },
                                            &clock_}}));
        // Moves and resizes of the real window are reported as main window events, which is how a
        // drag by the pointer reaches the snapping code.
        core::app::connect_configure_events(widget_, [this] {
            core::app::on_main_window_event(host_.app(), "main",
                                            core::app::MainWindowEvent::MovedOrResized);
        });
        core::ipc::register_window_commands(host_.router());
        ASSERT_TRUE(zuno::testing::OwnXDisplay::show_managed(widget_))
            << "openbox never managed it";
        // Read after the window is shown, because the widget has no X window before it is
        // realized. The hexadecimal form is what the xprop, xwininfo and xdotool commands below
        // are given.
        xid_ = fmt::format("{:#x}",
                           core::platform::gtk::x11_window_id(gtk_widget_get_window(widget_)));
    }

    void TearDown() override {
        // The snap tasks wait for the main thread: keep it running until they end.
        wait_while_gtk_runs([&] { return finished_ == tasks_.size(); }, 10s);
        for (auto& task : tasks_) {
            task.join();
        }
        window_.reset();
        // Null when start was skipped or failed before making the window; TearDown runs in those
        // cases too.
        if (widget_ != nullptr) {
            gtk_widget_destroy(widget_);
        }
        main_.reset();
        x_.stop();
        // Removes the scale so that it does not carry over to later tests or child processes.
        unsetenv("GDK_SCALE");
    }

    // Changes pile up: each call edits the fixture's copy and then replaces the service's settings
    // with all of it. A test that sets a theme and later switches the title bar off still has that
    // theme.
    void set_settings(const std::function<void(zuno::domain::Settings&)>& change) {
        change(settings_);
        host_.app().states().find<core::ipc::AppState>()->settings->replace(settings_);
    }

    std::string xprop(const std::string& property) const {
        // Error output is merged in so that a failing expectation prints why xprop gave no value.
        return output_of("DISPLAY=" + x_.name() + " xprop -id " + xid_ + " " + property + " 2>&1");
    }
    // The client window's place and size as the X server has them.
    XGeometry geometry() const {
        const std::string info = output_of("DISPLAY=" + x_.name() + " xwininfo -id " + xid_);
        // Takes the number after a label, so "Width: 380" gives 380; the optional minus sign
        // allows for a window partly off the screen. A missing label gives -1, which matches no
        // expected size and lets a waiting loop try again.
        auto number = [&](const char* label) {
            std::smatch m;
            std::regex pattern(std::string(label) + R"(:\s+(-?\d+))");
            return std::regex_search(info, m, pattern) ? std::stoi(m[1]) : -1;
        };
        return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                number("Height")};
    }
    // The size is settled once the X server has it and GTK has taken the server's answer too:
    // a switch made while GTK still holds an older answer would be resized from that one.
    bool size_settles(int width, int height) {
        return wait_while_gtk_runs(
            [&] {
                const auto now = geometry();
                const auto toolkit = window_->inner_size();
                return now.width == width && now.height == height && toolkit &&
                       toolkit->width == static_cast<std::uint32_t>(width) &&
                       toolkit->height == static_cast<std::uint32_t>(height);
            },
            10s);
    }
    // Reads the minimum the window manager is told about, in physical pixels. Without such a hint
    // it returns -1 for both, which no row expects.
    std::pair<int, int> min_size() const {
        std::smatch m;
        const std::string hints = xprop("WM_NORMAL_HINTS");
        static const std::regex pattern(R"(program specified minimum size: (\d+) by (\d+))");
        if (!std::regex_search(hints, m, pattern)) {
            return {-1, -1};
        }
        return {std::stoi(m[1]), std::stoi(m[2])};
    }
    bool framed() const {
        // Undecorated, GDK writes the Motif hints with no decorations (the third value 0).
        const std::string hints = xprop("_MOTIF_WM_HINTS");
        // A missing property also counts as framed, since a window without these hints gets the
        // window manager's usual decorations.
        return hints.find("= 0x2, 0x0, 0x0") == std::string::npos;
    }
    bool above() const {
        return xprop("_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos;
    }
    nlohmann::json switch_to(const char* mode) {
        auto answer = host_.invoke("set_layout_mode", nlohmann::json{{"mode", mode}});
        EXPECT_TRUE(answer.resolved()) << answer.json;
        return answer.value();
    }

    // Rows hold logical sizes and the X server reports physical ones, hence the factor: at scale 2
    // the miniBar must measure 760 by 168 with a minimum of 680 by 168. The title bar setting is
    // on throughout, so a frameless compact player shows that the mode overrides the setting.
    void each_mode_takes_its_size_and_minimum(int scale) {
        set_settings([](auto& s) { s.general.native_title_bar = true; });  // the full one framed
        struct Row {
            const char* mode;
            int width, height, min_width, min_height;
            bool compact;
        };
        // The full layout comes last on purpose of the checks: after four compact modes it must
        // regain its frame, lose the keep-above state and accept a different minimum.
        const Row rows[] = {
            {"miniBar", 380, 84, 340, 84, true},   {"miniSquare", 300, 300, 200, 200, true},
            {"miniStrip", 520, 56, 320, 48, true}, {"miniVisualizer", 420, 200, 320, 140, true},
            {"full", 1024, 680, 640, 400, false},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.mode);
            switch_to(row.mode);
            EXPECT_TRUE(size_settles(row.width * scale, row.height * scale))
                << geometry().width << " x " << geometry().height;
            EXPECT_EQ(min_size(), (std::pair{row.min_width * scale, row.min_height * scale}));
            EXPECT_EQ(framed(), !row.compact);
            // The window manager changes this state in its own time, so it is polled for up to
            // five seconds instead of read once.
            EXPECT_TRUE(wait_while_gtk_runs([&] { return above() == row.compact; }, 5s))
                << xprop("_NET_WM_STATE");
        }
    }

    zuno::testing::OwnXDisplay x_;
    std::unique_ptr<core::platform::gtk::GlibMainThread> main_;
    zuno::testing::TempFolder config_;
    zuno::domain::Settings settings_;
    core::runtime::SteadyClock clock_;
    core::ipc::HeadlessHost host_;
    std::shared_ptr<core::layout::LayoutState> layout_;
    std::shared_ptr<core::ipc::MainWindow> window_;
    std::vector<std::thread> tasks_;
    // Atomic because the snap threads raise it while the main thread compares it in TearDown.
    std::atomic<std::size_t> finished_{0};
    GtkWidget* widget_ = nullptr;
    std::string xid_;
};

TEST_F(RealLayouts, EachModeTakesItsSizeAndMinimumAtScale1) {
    start(1, "1920x1080x24");
    // A skip or a fatal failure inside start returns from start alone, so the test must check for
    // both before it touches the window.
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    each_mode_takes_its_size_and_minimum(1);
}

TEST_F(RealLayouts, EachModeTakesItsSizeAndMinimumAtScale2) {
    // Twice the pixels of the other test, so at scale 2 the layouts have the same logical room of
    // 1920 by 1080.
    start(2, "3840x2160x24");
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    each_mode_takes_its_size_and_minimum(2);
}

TEST_F(RealLayouts, TheFrameThemeVariantFollowsTheSettings) {
    start(1, "1920x1080x24");
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    zuno::testing::TempFolder themes;
    // The theme is looked up by id in a folder, so the built-in files are written there first;
    // without them the wanted ids could not be relied on and the default theme might answer
    // instead.
    for (const auto& builtin : core::theme::builtin_theme_files()) {
        zuno::testing::write_file(themes.path() / std::string(builtin.file_name),
                                  std::string(builtin.text));
    }
    auto variant = [&] {
        // The condition is false on purpose: GTK simply runs for 50 ms so that the property change
        // reaches the X server before xprop reads it.
        wait_while_gtk_runs([] { return false; }, 50ms);
        return xprop("_GTK_THEME_VARIANT");
    };
    set_settings([](auto& s) {
        s.general.native_title_bar = true;
        s.appearance.active_theme_id = "daybreak";
    });
    core::windowing::apply_window_frame_theme(host_.app(), settings_, themes.path());
    EXPECT_NE(variant().find("\"light\""), std::string::npos) << variant();
    set_settings([](auto& s) { s.appearance.active_theme_id = "endless-waltz"; });
    core::windowing::apply_window_frame_theme(host_.app(), settings_, themes.path());
    EXPECT_NE(variant().find("\"dark\""), std::string::npos) << variant();
    // The dark theme stays active here; switching the title bar off is what asks for no variant,
    // and the property must then be gone from the window.
    set_settings([](auto& s) { s.general.native_title_bar = false; });
    core::windowing::apply_window_frame_theme(host_.app(), settings_, themes.path());
    EXPECT_NE(variant().find("not found"), std::string::npos) << "the system's look: " << variant();
}

TEST_F(RealLayouts, ADraggedBarSnapsToItsCornerAndIsSaved) {
    start(1, "1920x1080x24");
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    set_settings([](auto& s) { s.general.compact_snap_to_corner = true; });
    switch_to("miniBar");
    ASSERT_TRUE(size_settles(380, 84));
    const auto at = geometry();
    // Drag the bar by its middle to the lower left.
    const std::string display = "DISPLAY=" + x_.name() + " ";
    // Half of 380 by 84 is 190 by 42, so the press lands in the middle of the bar and the window's
    // handler starts the move.
    ASSERT_EQ(std::system((display + fmt::format("xdotool mousemove {} {} mousedown 1", at.x + 190,
                                                 at.y + 42))
                              .c_str()),
              0);
    // GTK must run between the steps: the press has to be handled and the move handed to the
    // window manager before the pointer travels.
    wait_while_gtk_runs([] { return false; }, 200ms);
    for (int step = 1; step <= 5; ++step) {
        // Five steps of 20 left and 120 down move the pointer 100 left and 600 down in all, enough
        // to bring the bar near the lower left corner without placing it there.
        EXPECT_EQ(
            std::system((display + fmt::format("xdotool mousemove {} {}", at.x + 190 - step * 20,
                                               at.y + 42 + step * 120))
                            .c_str()),
            0);
        wait_while_gtk_runs([] { return false; }, 60ms);
    }
    EXPECT_EQ(std::system((display + "xdotool mouseup 1").c_str()), 0);
    // The bar rests 16 pixels from both edges, so its top is at 1080 - 84 - 16 = 980. The drag
    // does not end exactly there, so reaching it shows the snap.
    const XGeometry corner{16, 1080 - 84 - 16, 380, 84};
    EXPECT_TRUE(wait_while_gtk_runs([&] { return geometry() == corner; }, 10s))
        << geometry().x << "," << geometry().y;
    // Saving is checked apart from the move, since the file may be written after the window has
    // arrived. The key joins the screen and the mode, so this place belongs to the miniBar.
    EXPECT_TRUE(wait_while_gtk_runs(
        [&] {
            const auto saved = core::layout::load_window_layout(config_.path());
            auto found = saved.minis.find("screen|miniBar");
            return found != saved.minis.end() &&
                   found->second == core::layout::Placement{16, 980, 380, 84};
        },
        10s))
        << zuno::testing::read_file(config_.path() / "window-layout.json");
}

// The window manager can answer a raised minimum after the resize asked with it, clamping the
// former size last: another client's resize, made just after the request, stands in for that
// answer here. The requested size is asked for again; once the window has stayed at it, a size
// the user gives stays.
TEST_F(RealLayouts, AnAnswerClampedFromTheFormerSizeIsAskedAgain) {
    start(1, "1920x1080x24");
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    switch_to("miniStrip");
    ASSERT_TRUE(size_settles(520, 56));
    const std::string resize = "DISPLAY=" + x_.name() + " xdotool windowsize " + xid_ + " ";
    ASSERT_TRUE(window_->set_min_size(core::ipc::PhysicalSize{320, 140}));
    ASSERT_TRUE(window_->set_inner_size(core::ipc::PhysicalSize{420, 200}));
    ASSERT_TRUE(wait_while_gtk_runs([&] { return geometry().width == 420; }, 10s));
    // The former size was 520 by 56. Raised to the new minimum height of 140 it becomes 520 by
    // 140, the late answer imitated here, and the window must return to 420 by 200.
    ASSERT_EQ(std::system((resize + "520 140").c_str()), 0);
    EXPECT_TRUE(size_settles(420, 200)) << geometry().width << " x " << geometry().height;

    wait_while_gtk_runs([] { return false; }, 4s);  // quiet at its size: the request is let go
    ASSERT_EQ(std::system((resize + "500 240").c_str()), 0);
    EXPECT_TRUE(size_settles(500, 240)) << geometry().width << " x " << geometry().height;
    // Reaching 500 by 240 once is not enough: a request still alive could pull the window back a
    // moment later, so the size is read again after half a second.
    wait_while_gtk_runs([] { return false; }, 500ms);
    EXPECT_EQ(geometry().width, 500);
    EXPECT_EQ(geometry().height, 240);
}

TEST_F(RealLayouts, APlaceSavedOnAMonitorThatIsGoneComesBackOnTheOneLeft) {
    // A screen twice as wide as its one remaining monitor: the right half has no monitor.
    start(1, "3840x1080x24", {"xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen"});
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    // The saved place is restored while the window is hidden, and it is shown again afterwards, so
    // the check covers where the window manager puts it.
    gtk_widget_hide(widget_);
    auto gtk = std::make_shared<core::platform::gtk::GtkMainWindow>(widget_);
    auto placed = core::app::restore_window_state(
        *gtk, core::app::WindowStateRecord{2500, 100, 800, 600, false, false});
    ASSERT_TRUE(placed);
    // The saved window spans 2500 to 3300, wholly right of the monitor that ends at 1920. Its left
    // edge moves to 1920 - 800 = 1120, while the height above, 100, and the size already fit and
    // stay.
    EXPECT_EQ(*placed, (core::ipc::PixelRect{1120, 100, 800, 600}));
    ASSERT_TRUE(zuno::testing::OwnXDisplay::show_managed(widget_));
    // The returned rectangle is the place asked for; this confirms that the X server really has
    // the window there once it is managed again.
    EXPECT_TRUE(wait_while_gtk_runs(
        [&] {
            return geometry() == XGeometry{1120, 100, 800, 600};
        },
        10s))
        << geometry().x << "," << geometry().y << " " << geometry().width;
}

}  // namespace
