#include "app/window/requested_size_keeper.hpp"

#include <memory>
#include <optional>
#include <utility>

namespace zuno::core::platform::gtk {
namespace {

// How long the configure events must have been quiet before the size is read, how long the
// window must then stay quiet at the requested size before it is left to the user, how many
// times one request is asked again, and how long a request is kept at the most.
constexpr guint kQuietMilliseconds = 200;
constexpr guint kSettledMilliseconds = 2000;
constexpr int kCorrections = 3;
constexpr gint64 kGiveUpMicroseconds = 10'000'000;
constexpr const char* kKeeperKey = "zuno-requested-size";

struct SizeKeeper {
    GtkWidget* window = nullptr;
    guint quiet_timer = 0;
    guint settled_timer = 0;
    std::optional<std::pair<int, int>> target;
    std::pair<int, int> minimum{1, 1};
    gint64 give_up_at = 0;  // monotonic microseconds
    int corrections_left = 0;
};

void stop_timer(guint& timer) {
    if (timer != 0) {
        g_source_remove(timer);
        timer = 0;
    }
}

void stop_keeping(SizeKeeper& keeper) {
    keeper.target.reset();
    stop_timer(keeper.quiet_timer);
    stop_timer(keeper.settled_timer);
}

void free_keeper(gpointer data) {
    std::unique_ptr<SizeKeeper> keeper(static_cast<SizeKeeper*>(data));
    stop_keeping(*keeper);
}

gboolean on_settled(gpointer data) {
    auto* keeper = static_cast<SizeKeeper*>(data);
    keeper->settled_timer = 0;
    stop_keeping(*keeper);  // quiet at the requested size long enough: the size is the user's
    return G_SOURCE_REMOVE;
}

// Asks again for the kept size when the server's differs. A match is kept a while longer, so
// an answer clamped from the former size that comes after it is mended too.
void check_kept_size(SizeKeeper& keeper) {
    if (!keeper.target || g_get_monotonic_time() > keeper.give_up_at) {
        stop_keeping(keeper);
        return;
    }
    GdkWindow* native = gtk_widget_get_window(keeper.window);
    if (native == nullptr || gtk_widget_in_destruction(keeper.window) ||
        !gtk_widget_get_mapped(keeper.window)) {
        stop_keeping(keeper);
        return;
    }
    const auto state = gdk_window_get_state(native);
    const auto [width, height] = *keeper.target;
    if ((state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                  GDK_WINDOW_STATE_ICONIFIED)) != 0 ||
        width < keeper.minimum.first || height < keeper.minimum.second) {
        stop_keeping(keeper);
        return;
    }
    // The server's size, not GTK's: the answer GTK took may not be the server's last.
    gint now_width = 0;
    gint now_height = 0;
    gdk_window_get_geometry(native, nullptr, nullptr, &now_width, &now_height);
    if (now_width == width && now_height == height) {
        stop_timer(keeper.settled_timer);
        keeper.settled_timer = g_timeout_add(kSettledMilliseconds, on_settled, &keeper);
        return;
    }
    if (keeper.corrections_left <= 0) {
        stop_keeping(keeper);
        return;
    }
    --keeper.corrections_left;
    gdk_window_resize(native, width, height);
}

gboolean on_quiet(gpointer data) {
    auto* keeper = static_cast<SizeKeeper*>(data);
    keeper->quiet_timer = 0;
    check_kept_size(*keeper);
    return G_SOURCE_REMOVE;
}

void restart_quiet_timer(SizeKeeper& keeper) {
    stop_timer(keeper.quiet_timer);
    stop_timer(keeper.settled_timer);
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
    keeper.give_up_at = g_get_monotonic_time() + kGiveUpMicroseconds;
    keeper.corrections_left = kCorrections;
    restart_quiet_timer(keeper);
}

void set_kept_size_minimum(GtkWidget* window, int width, int height) {
    keeper_of(window).minimum = {width, height};
}

void forget_requested_size(GtkWidget* window) {
    stop_keeping(keeper_of(window));
}

}  // namespace zuno::core::platform::gtk
