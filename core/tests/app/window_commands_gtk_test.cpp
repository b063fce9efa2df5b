// The window commands on a real GtkWindow, on an X display of the test's own with openbox as
// its window manager (without one, maximize and full screen do nothing).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/window/close_request.hpp"
#include "app/window/gtk_main_window.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/testing/own_x_display.hpp"

namespace {

using namespace std::chrono_literals;
using zuno::core::ipc::HeadlessHost;

// Each test has its own display, window and command host, so a window left minimized or in full
// screen by one test cannot affect the next.
class RealWindowCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        if (GdkDisplay* other = gdk_display_get_default(); other != nullptr) {
            // CTest runs each test in a process of its own; a run of the whole program has
            // already tied GTK to the shared display.
            GTEST_SKIP() << "GTK already runs on " << gdk_display_get_name(other);
        }
        const std::string failed = x_.start("1280x800x24");
        ASSERT_TRUE(failed.empty()) << failed;
        ASSERT_TRUE(x_.start_window_manager())
            << "openbox did not start (scripts/setup installs it)";

        widget_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        // The screen is chosen while the window is still hidden, so it is realized on the test's
        // own display.
        gtk_window_set_screen(GTK_WINDOW(widget_), x_.screen());
        gtk_window_set_default_size(GTK_WINDOW(widget_), 800, 500);
        // The handler only counts, so the test outlives a close request and can check how many
        // arrived.
        zuno::core::app::connect_close_request(widget_, [this] { ++exit_requests_; });
        ASSERT_TRUE(zuno::testing::OwnXDisplay::show_managed(widget_))
            << "openbox never managed the window";
        window_ = std::make_shared<zuno::core::platform::gtk::GtkMainWindow>(widget_);
        // The commands find the window through this slot in the application's states, so it has to
        // be filled before the first invoke.
        host_.app().states().find_or_create<zuno::core::ipc::MainWindowSlot>()->set(window_);
        zuno::core::ipc::register_window_commands(host_.router());
    }

    // gtest runs this after a skipped or failed SetUp too, hence the null check. The widget goes
    // before the display it was created on.
    void TearDown() override {
        window_.reset();
        if (widget_ != nullptr) {
            gtk_widget_destroy(widget_);
        }
        x_.stop();
    }

    // GTK's loop has to run during the wait, because the window manager's changes reach the window
    // as X events.
    static bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit) {
        return zuno::testing::wait_while_gtk_runs(done, limit);
    }
    // A query that returns an error never equals a bool, so it counts as not settled yet and fails
    // once the ten seconds are over.
    bool settles(const std::function<std::expected<bool, std::string>()>& query, bool wanted) {
        return wait_for([&] { return query() == wanted; }, 10s);
    }

    zuno::testing::OwnXDisplay x_;
    GtkWidget* widget_ = nullptr;
    std::shared_ptr<zuno::core::platform::gtk::GtkMainWindow> window_;
    int exit_requests_ = 0;
    HeadlessHost host_;
};

TEST_F(RealWindowCommands, MaximizeRestoreMinimizeFullScreenAndClose) {
    EXPECT_EQ(host_.invoke("window_is_maximized").value(), false);
    EXPECT_EQ(host_.invoke("window_toggle_maximize").value(), true);
    EXPECT_TRUE(settles([&] { return window_->is_maximized(); }, true));
    EXPECT_EQ(host_.invoke("window_is_maximized").value(), true);
    EXPECT_EQ(host_.invoke("window_toggle_maximize").value(), false);
    EXPECT_TRUE(settles([&] { return window_->is_maximized(); }, false)) << "restored";

    EXPECT_TRUE(host_.invoke("set_fullscreen", nlohmann::json{{"enabled", true}}).resolved());
    EXPECT_TRUE(settles([&] { return window_->is_fullscreen(); }, true));
    EXPECT_EQ(host_.invoke("window_toggle_maximize").value(), false) << "left alone in full screen";
    EXPECT_TRUE(host_.invoke("window_start_drag").resolved()) << "no drag in full screen";
    EXPECT_TRUE(host_.invoke("set_fullscreen", nlohmann::json{{"enabled", false}}).resolved());
    EXPECT_TRUE(settles([&] { return window_->is_fullscreen(); }, false));

    // Nothing restores the window after this, so the close request below is sent to a minimized
    // window.
    EXPECT_TRUE(host_.invoke("window_minimize").resolved());
    EXPECT_TRUE(settles([&] { return window_->is_minimized(); }, true));

    EXPECT_TRUE(host_.invoke("window_close").resolved());
    EXPECT_TRUE(wait_for([&] { return exit_requests_ == 1; }, 5s))
        << "the close request reaches the window's close handling";
    // GTK destroys a window on a close request unless the handler stops it, so a widget that is
    // still realized shows that the default was stopped.
    EXPECT_TRUE(gtk_widget_get_realized(widget_)) << "the window stays until the process ends";
}

// No button press was delivered in this test, so GTK has no current event to take a button or a
// time from, and the command must still resolve.
TEST_F(RealWindowCommands, ADragStartsWithoutACurrentEvent) {
    EXPECT_TRUE(host_.invoke("window_start_drag").resolved());
}

}  // namespace
