#pragma once
// The main window's configure events (moves and resizes), handed on once GTK has taken the new
// geometry in: the events of one burst become one call from an idle source.
#include <gtk/gtk.h>

#include <functional>

namespace zuno::core::app {

void connect_configure_events(GtkWidget* window, std::function<void()> on_moved_or_resized);

}  // namespace zuno::core::app
