#pragma once
// The main window's close request (the system's close button, or `window_close`): handed to
// `on_close`, and the window stays until the process ends.
#include <gtk/gtk.h>

#include <functional>

namespace zuno::core::app {

void connect_close_request(GtkWidget* window, std::function<void()> on_close);

}  // namespace zuno::core::app
