#pragma once
// Sees that a size asked of the window manager is the size the window ends at. Under load the
// manager can answer a change of the minimum after the resize asked with it, clamping the
// window's former size to the new minimum last, and GTK takes that answer as final. After each
// request, once the window's configure events have been quiet, the server's size is read and
// the requested one asked for again when they differ; the request is let go once the window
// has stayed quiet at its size for two seconds. Main thread only; the state lives on the GtkWindow
// and ends with it.
#include <gtk/gtk.h>

namespace zuno::core::platform::gtk {

// A resize of `window` to `width` × `height` logical pixels was just asked for.
void keep_requested_size(GtkWidget* window, int width, int height);
// The minimum `window` now has, in logical pixels: a request below it is not kept.
void set_kept_size_minimum(GtkWidget* window, int width, int height);
// A maximize or full screen makes the size the window manager's: nothing is kept.
void forget_requested_size(GtkWidget* window);

}  // namespace zuno::core::platform::gtk
