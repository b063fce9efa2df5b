#pragma once
// GTK start-up and the native error message box.
#include <string>

namespace zuno::core::platform::gtk {

// Initialises GTK on the main thread once; false when there is no display to open.
bool ensure_display();

// Shows an error message box with one OK button, no parent, and waits until it is closed.
// False (nothing shown) when there is no display.
bool show_error_message(const std::string& title, const std::string& body);

}  // namespace zuno::core::platform::gtk
