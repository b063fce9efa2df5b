#pragma once
// GTK start-up and the native error message box.
#include <functional>
#include <string>

namespace zuno::core::platform::gtk {

// Initialises GTK on the main thread once; false when there is no display to open.
bool ensure_display();

// Shows an error message box with one OK button, no parent, and waits until it is closed.
// False (nothing shown) when there is no display. While the box is up, `close_while_shown` (when
// given) holds a function that closes it as its OK button would; it is emptied before return.
bool show_error_message(const std::string& title, const std::string& body,
                        std::function<void()>* close_while_shown = nullptr);

}  // namespace zuno::core::platform::gtk
