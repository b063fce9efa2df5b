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
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(*w));
    if (native == nullptr) {
        return false;
    }
    return (gdk_window_get_state(native) & GDK_WINDOW_STATE_ICONIFIED) != 0;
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

}  // namespace zuno::core::platform::gtk
