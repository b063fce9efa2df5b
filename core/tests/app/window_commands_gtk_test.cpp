// The window commands on a real GtkWindow, on an X display of the test's own with openbox as
// its window manager (without one, maximize and full screen do nothing).
#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/window/close_request.hpp"
#include "app/window/gtk_main_window.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/ipc/headless_host.hpp"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using zuno::core::ipc::HeadlessHost;

pid_t spawn(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

void stop(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

class RealWindowCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        if (GdkDisplay* other = gdk_display_get_default(); other != nullptr) {
            // CTest runs each test in a process of its own; a run of the whole program has
            // already tied GTK to the shared display.
            GTEST_SKIP() << "GTK already runs on " << gdk_display_get_name(other);
        }
        // Xvfb picks a free display itself and writes its number to the pipe: tests that run
        // side by side never share a server (and so never share a window manager).
        int ends[2] = {-1, -1};
        ASSERT_EQ(pipe(ends), 0);
        xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1280x800x24",
                       "-nolisten", "tcp"});
        close(ends[1]);
        const std::string number = read_display_number(ends[0], 10s);
        close(ends[0]);
        ASSERT_GT(xvfb_, 0) << "Xvfb is not installed (scripts/setup installs it)";
        ASSERT_FALSE(number.empty()) << "Xvfb reported no display";
        display_name_ = ":" + number;
        setenv("DISPLAY", display_name_.c_str(), 1);
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
        display_ =
            gdk_display_manager_open_display(gdk_display_manager_get(), display_name_.c_str());
        ASSERT_NE(display_, nullptr);
        openbox_ = spawn({"openbox", "--sm-disable"});
        ASSERT_GT(openbox_, 0) << "openbox is not installed (scripts/setup installs it)";
        GdkScreen* screen = gdk_display_get_default_screen(display_);
        ASSERT_TRUE(wait_for(
            [&] {
                return gdk_x11_screen_supports_net_wm_hint(
                           screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN")) !=
                       FALSE;
            },
            10s))
            << "openbox did not start";

        widget_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_screen(GTK_WINDOW(widget_), screen);
        gtk_window_set_default_size(GTK_WINDOW(widget_), 800, 500);
        zuno::core::app::connect_close_request(widget_, [this] { ++exit_requests_; });
        gtk_widget_show(widget_);
        // The window manager can announce itself before it takes over the screen; a window
        // mapped in between stays unmanaged, and maximize and full screen then do nothing.
        // Until the manager has taken the window over, map it again now and then.
        auto last_map = std::chrono::steady_clock::now();
        ASSERT_TRUE(wait_for(
            [&] {
                if (is_managed()) {
                    return true;
                }
                if (std::chrono::steady_clock::now() - last_map > 2s) {
                    gtk_widget_hide(widget_);
                    gtk_widget_show(widget_);
                    last_map = std::chrono::steady_clock::now();
                }
                return false;
            },
            20s))
            << "openbox never managed the window";
        window_ = std::make_shared<zuno::core::platform::gtk::GtkMainWindow>(widget_);
        host_.app().states().find_or_create<zuno::core::ipc::MainWindowSlot>()->set(window_);
        zuno::core::ipc::register_window_commands(host_.router());
    }

    void TearDown() override {
        window_.reset();
        if (widget_ != nullptr) {
            gtk_widget_destroy(widget_);
        }
        if (display_ != nullptr) {
            gdk_display_close(display_);
        }
        stop(openbox_);
        stop(xvfb_);
    }

    // Whether the window manager has taken the window over: it then sets the WM_STATE
    // property, and the X server has mapped the window, which GDK learns from the map notice.
    bool is_managed() const {
        GdkWindow* native = gtk_widget_get_window(widget_);
        if (native == nullptr || (gdk_window_get_state(native) & GDK_WINDOW_STATE_WITHDRAWN) != 0) {
            return false;
        }
        GdkAtom type = GDK_NONE;
        gint format = 0;
        gint length = 0;
        guchar* data = nullptr;
        const bool found =
            gdk_property_get(native, gdk_atom_intern_static_string("WM_STATE"), GDK_NONE, 0, 2,
                             FALSE, &type, &format, &length, &data) != FALSE;
        g_free(data);
        return found;
    }

    // The display number Xvfb writes to `fd`, or empty when it writes none within `limit`.
    static std::string read_display_number(int fd, std::chrono::seconds limit) {
        std::string number;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) {
                continue;
            }
            char c = 0;
            if (read(fd, &c, 1) != 1) {
                return {};
            }
            if (c == '\n') {
                return number;
            }
            number.push_back(c);
        }
        return {};
    }

    static bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            while (gtk_events_pending()) {
                gtk_main_iteration_do(FALSE);
            }
            g_main_context_iteration(nullptr, FALSE);
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    bool settles(const std::function<std::expected<bool, std::string>()>& query, bool wanted) {
        return wait_for([&] { return query() == wanted; }, 10s);
    }

    std::string display_name_;
    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    GdkDisplay* display_ = nullptr;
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

    EXPECT_TRUE(host_.invoke("window_minimize").resolved());
    EXPECT_TRUE(settles([&] { return window_->is_minimized(); }, true));

    EXPECT_TRUE(host_.invoke("window_close").resolved());
    EXPECT_TRUE(wait_for([&] { return exit_requests_ == 1; }, 5s))
        << "the close request reaches the window's close handling";
    EXPECT_TRUE(gtk_widget_get_realized(widget_)) << "the window stays until the process ends";
}

TEST_F(RealWindowCommands, ADragStartsWithoutACurrentEvent) {
    EXPECT_TRUE(host_.invoke("window_start_drag").resolved());
}

}  // namespace
