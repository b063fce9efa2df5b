#pragma once
// The X11 side of GDK windows and screens. Its source is built on its own, outside the unity
// batches: Xlib's macros (Bool, None, Status, …) would clash with names in the files built
// beside it.
#include <gdk/gdk.h>

namespace zuno::core::platform::gtk {

bool is_x11_window(GdkWindow* window);
// Sets the window's `_GTK_THEME_VARIANT` ("dark", "light"), or removes it when `variant` is
// null. An X11 window only.
void set_x11_theme_variant(GdkWindow* window, const char* variant);
// The X window id, 0 for a window of another display server.
unsigned long x11_window_id(GdkWindow* window);
// Whether the screen's window manager supports the `_NET_WM` hint `hint`.
bool x11_supports_net_wm_hint(GdkScreen* screen, const char* hint);

}  // namespace zuno::core::platform::gtk
