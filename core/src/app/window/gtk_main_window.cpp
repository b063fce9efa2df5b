#include "app/window/gtk_main_window.hpp"

#include "app/window/live_window.hpp"

namespace zuno::core::platform::gtk {
GtkMainWindow::GtkMainWindow(GtkWidget* window) : window_(window) {
    g_object_ref(window_);
}

GtkMainWindow::~GtkMainWindow() {
    g_object_unref(window_);
}

std::expected<bool, std::string> GtkMainWindow::is_visible() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    return gtk_widget_get_visible(GTK_WIDGET(*w)) != FALSE;
}

std::expected<bool, std::string> GtkMainWindow::is_minimized() const {
    return has_state(GDK_WINDOW_STATE_ICONIFIED);
}

std::expected<bool, std::string> GtkMainWindow::has_state(GdkWindowState flag) const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(*w));
    if (native == nullptr) {
        return false;
    }
    return (gdk_window_get_state(native) & flag) != 0;
}

std::expected<void, std::string> GtkMainWindow::show() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_widget_show(GTK_WIDGET(*w));
    return {};
}

std::expected<void, std::string> GtkMainWindow::set_decorations(bool on) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_set_decorated(*w, on ? TRUE : FALSE);
    return {};
}

std::expected<void, std::string> GtkMainWindow::unminimize() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_deiconify(*w);
    return {};
}

std::expected<void, std::string> GtkMainWindow::focus() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_present(*w);
    return {};
}

std::expected<bool, std::string> GtkMainWindow::is_maximized() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    return gtk_window_is_maximized(*w) != FALSE;
}

std::expected<bool, std::string> GtkMainWindow::is_fullscreen() const {
    return has_state(GDK_WINDOW_STATE_FULLSCREEN);
}

std::expected<bool, std::string> GtkMainWindow::is_always_on_top() const {
    return has_state(GDK_WINDOW_STATE_ABOVE);
}

std::expected<void, std::string> GtkMainWindow::maximize() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_maximize(*w);
    return {};
}

std::expected<void, std::string> GtkMainWindow::unmaximize() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_unmaximize(*w);
    return {};
}

std::expected<void, std::string> GtkMainWindow::minimize() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_iconify(*w);
    return {};
}

std::expected<void, std::string> GtkMainWindow::close() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_close(*w);  // emits delete-event, as the system's close button does
    return {};
}

// The command arrives through the page's script message handler, so there is no current GTK
// event to take the button and time from: the drag takes button 1, the seat pointer's position
// and the current time.
std::expected<void, std::string> GtkMainWindow::start_drag() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(*w)));
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return std::unexpected(std::string("no pointer to drag with"));
    }
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(*w, 1, x, y, GDK_CURRENT_TIME);
    return {};
}

std::expected<void, std::string> GtkMainWindow::set_fullscreen(bool on) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    if (on) {
        gtk_window_fullscreen(*w);
    } else {
        gtk_window_unfullscreen(*w);
    }
    return {};
}

}  // namespace zuno::core::platform::gtk
