#pragma once

#include <gtk/gtk.h>

#include <expected>
#include <string>

namespace zuno::core::platform::gtk {

// The main window as a GtkWindow, or why it can no longer be used.
inline std::expected<GtkWindow*, std::string> live_window(GtkWidget* widget) {
    if (widget == nullptr || !GTK_IS_WINDOW(widget) || gtk_widget_in_destruction(widget)) {
        return std::unexpected(std::string("the main window is gone"));
    }
    return GTK_WINDOW(widget);
}

}  // namespace zuno::core::platform::gtk
