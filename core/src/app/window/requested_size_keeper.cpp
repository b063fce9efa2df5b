#include "app/window/requested_size_keeper.hpp"

#include <memory>
#include <optional>
#include <utility>

namespace zuno::core::platform::gtk {
namespace {

// How long after a request its size is kept, how long the configure events must have been
// quiet before the size is read, and how many times one request is asked again.
constexpr gint64 kKeepMicroseconds = 2'000'000;
constexpr guint kQuietMilliseconds = 200;
constexpr int kCorrections = 3;
constexpr const char* kKeeperKey = "zuno-requested-size";

struct SizeKeeper {
    GtkWidget* window = nullptr;
    guint quiet_timer = 0;
    std::optional<std::pair<int, int>> target;
    std::pair<int, int> minimum{1, 1};
    gint64 keep_until = 0;  // monotonic microseconds
    int corrections_left = 0;
};

void stop_quiet_timer(SizeKeeper& keeper) {
    if (keeper.quiet_timer != 0) {
        g_source_remove(keeper.quiet_timer);
        keeper.quiet_timer = 0;
    }
}

void free_keeper(gpointer data) {
    std::unique_ptr<SizeKeeper> keeper(static_cast<SizeKeeper*>(data));
    stop_quiet_timer(*keeper);
}

// Asks again for the kept size when the server's differs; keeps it until the time is up, so a
// late answer clamped from the former size is mended too.
void check_kept_size(SizeKeeper& keeper) {
    if (!keeper.target || g_get_monotonic_time() > keeper.keep_until ||
        keeper.corrections_left <= 0) {
        keeper.target.reset();
        return;
    }
    GdkWindow* native = gtk_widget_get_window(keeper.window);
    if (native == nullptr || gtk_widget_in_destruction(keeper.window) ||
        !gtk_widget_get_mapped(keeper.window)) {
        keeper.target.reset();
        return;
    }
    const auto state = gdk_window_get_state(native);
    const auto& [width, height] = *keeper.target;
    if ((state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                  GDK_WINDOW_STATE_ICONIFIED)) != 0 ||
        width < keeper.minimum.first || height < keeper.minimum.second) {
        keeper.target.reset();
        return;
    }
    // The server's size, not GTK's: the answer GTK took may not be the server's last.
    gint now_width = 0;
    gint now_height = 0;
    gdk_window_get_geometry(native, nullptr, nullptr, &now_width, &now_height);
    if (now_width != width || now_height != height) {
        --keeper.corrections_left;
        gdk_window_resize(native, width, height);
    }
}

gboolean on_quiet(gpointer data) {
    auto* keeper = static_cast<SizeKeeper*>(data);
    keeper->quiet_timer = 0;
    check_kept_size(*keeper);
    return G_SOURCE_REMOVE;
}

void restart_quiet_timer(SizeKeeper& keeper) {
    stop_quiet_timer(keeper);
    keeper.quiet_timer = g_timeout_add(kQuietMilliseconds, on_quiet, &keeper);
}

gboolean on_kept_window_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* keeper = static_cast<SizeKeeper*>(data);
    if (keeper->target) {
        restart_quiet_timer(*keeper);
    }
    return FALSE;
}

SizeKeeper& keeper_of(GtkWidget* window) {
    if (auto* found = static_cast<SizeKeeper*>(g_object_get_data(G_OBJECT(window), kKeeperKey))) {
        return *found;
    }
    auto owned = std::make_unique<SizeKeeper>();
    owned->window = window;
    SizeKeeper& keeper = *owned;
    g_object_set_data_full(G_OBJECT(window), kKeeperKey, owned.release(), free_keeper);
    g_signal_connect_after(window, "configure-event", G_CALLBACK(on_kept_window_configure),
                           &keeper);
    return keeper;
}

}  // namespace

void keep_requested_size(GtkWidget* window, int width, int height) {
    if (!gtk_widget_get_mapped(window)) {
        return;  // GTK itself sizes a window when it maps it

    }
    SizeKeeper& keeper = keeper_of(window);
    keeper.target = std::pair{width, height};
    keeper.keep_until = g_get_monotonic_time() + kKeepMicroseconds;
    keeper.corrections_left = kCorrections;
    restart_quiet_timer(keeper);
}

void set_kept_size_minimum(GtkWidget* window, int width, int height) {
    keeper_of(window).minimum = {width, height};
}

void forget_requested_size(GtkWidget* window) {
    SizeKeeper& keeper = keeper_of(window);
    keeper.target.reset();
    stop_quiet_timer(keeper);
}

}  // namespace zuno::core::platform::gtk
