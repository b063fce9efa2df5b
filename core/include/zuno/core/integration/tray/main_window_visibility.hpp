#pragma once
// Showing, hiding and bringing the main window to the front from outside the page: the tray's
// show/hide row, the middle click on the icon, the window shortcut, a second launch. Each looks
// the window up and does nothing without one; failures are logged at DEBUG only.
#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::integration::tray {

// The main window exists, is visible, is not minimized and has the focus. A failed visibility
// or focus question counts as no; a failed minimized question as not minimized.
bool main_window_in_front(const ipc::AppHandle& app);

// Hides the window when it is in front (the tray's flag set), else shows it.
void toggle_main_window(const ipc::AppHandle& app);

// Shows, restores and focuses the window, each step tried even after a failed one; the tray's
// flag is cleared.
void show_main_window(const ipc::AppHandle& app);

}  // namespace zuno::core::integration::tray
