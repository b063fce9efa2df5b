#include "platform/gtk/x11_window.hpp"

#include <gdk/gdkx.h>

namespace zuno::core::platform::gtk {

bool is_x11_window(GdkWindow* window) {
    return window != nullptr && GDK_IS_X11_WINDOW(window);
}

void set_x11_theme_variant(GdkWindow* window, const char* variant) {
    if (variant == nullptr) {
        // GDK writes an empty value for none; the system's look is no hint at all.
        gdk_property_delete(window, gdk_atom_intern_static_string("_GTK_THEME_VARIANT"));
        return;
    }
    gdk_x11_window_set_theme_variant(window, const_cast<char*>(variant));
}

unsigned long x11_window_id(GdkWindow* window) {
    return is_x11_window(window) ? gdk_x11_window_get_xid(window) : 0;
}

bool x11_supports_net_wm_hint(GdkScreen* screen, const char* hint) {
    return GDK_IS_X11_SCREEN(screen) &&
           gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern(hint, FALSE)) != FALSE;
}

}  // namespace zuno::core::platform::gtk
