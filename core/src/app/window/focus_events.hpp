#pragma once
// The main window gaining or losing the keyboard focus (its `is-active` property changing).
#include <gtk/gtk.h>

#include <functional>

namespace zuno::core::app {

void connect_focus_events(GtkWidget* window, std::function<void()> on_focus_changed);

}  // namespace zuno::core::app
