#pragma once
// An X display of the test's own, with openbox as its window manager (without one, maximize,
// full screen and the keep-above state do nothing): tests that run side by side never share a
// server. Also the small helpers those tests share: spawning tools, waiting while GTK runs.
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gtk/x11_window.hpp"

extern char** environ;

namespace zuno::testing {

inline pid_t spawn_tool(std::vector<std::string> argv) {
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

inline void stop_tool(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// The standard output of a command line run by the shell.
inline std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

// Runs GTK's events until `done` or the limit.
inline bool wait_while_gtk_runs(const std::function<bool()>& done,
                                std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        while (gtk_events_pending()) {
            gtk_main_iteration_do(FALSE);
        }
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class OwnXDisplay {
  public:
    OwnXDisplay() = default;
    OwnXDisplay(const OwnXDisplay&) = delete;
    OwnXDisplay& operator=(const OwnXDisplay&) = delete;
    ~OwnXDisplay() { stop(); }

    // Starts Xvfb with one screen of `screen` ("1280x800x24"), points DISPLAY at it and opens
    // it for GTK; empty on success, else what went wrong.
    std::string start(const std::string& screen) {
        int ends[2] = {-1, -1};
        if (pipe(ends) != 0) {
            return "no pipe";
        }
        xvfb_ = spawn_tool({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", screen,
                            "-nolisten", "tcp"});
        close(ends[1]);
        const std::string number = read_display_number(ends[0], std::chrono::seconds(10));
        close(ends[0]);
        if (xvfb_ <= 0) {
            return "Xvfb is not installed (scripts/setup installs it)";
        }
        if (number.empty()) {
            return "Xvfb reported no display";
        }
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
        if (!gtk_init_check(nullptr, nullptr)) {
            return "GTK cannot start";
        }
        display_ = gdk_display_manager_open_display(gdk_display_manager_get(), name_.c_str());
        if (display_ == nullptr) {
            return "the display does not open";
        }
        return {};
    }

    // Starts openbox and waits until it announces itself.
    bool start_window_manager() {
        openbox_ = spawn_tool({"openbox", "--sm-disable"});
        if (openbox_ <= 0) {
            return false;
        }
        GdkScreen* screen = gdk_display_get_default_screen(display_);
        return wait_while_gtk_runs(
            [&] {
                return core::platform::gtk::x11_supports_net_wm_hint(screen,
                                                                     "_NET_WM_STATE_FULLSCREEN");
            },
            std::chrono::seconds(10));
    }

    // Shows `widget` until the window manager has taken it over: it can announce itself
    // before it manages the screen, and a window mapped in between stays unmanaged.
    static bool show_managed(GtkWidget* widget) {
        gtk_widget_show(widget);
        auto last_map = std::chrono::steady_clock::now();
        return wait_while_gtk_runs(
            [&] {
                if (is_managed(widget)) {
                    return true;
                }
                if (std::chrono::steady_clock::now() - last_map > std::chrono::seconds(2)) {
                    gtk_widget_hide(widget);
                    gtk_widget_show(widget);
                    last_map = std::chrono::steady_clock::now();
                }
                return false;
            },
            std::chrono::seconds(20));
    }

    // Whether the window manager has taken the window over: it then sets WM_STATE, and the
    // X server has mapped the window, which GDK learns from the map notice.
    static bool is_managed(GtkWidget* widget) {
        GdkWindow* native = gtk_widget_get_window(widget);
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

    void stop() {
        if (display_ != nullptr) {
            gdk_display_close(display_);
            display_ = nullptr;
        }
        stop_tool(openbox_);
        stop_tool(xvfb_);
    }

    GdkDisplay* display() const { return display_; }
    GdkScreen* screen() const { return gdk_display_get_default_screen(display_); }
    const std::string& name() const { return name_; }

  private:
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

    std::string name_;
    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    GdkDisplay* display_ = nullptr;
};

}  // namespace zuno::testing
