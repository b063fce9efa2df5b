#pragma once
// The description of the program's one window, labelled "main": what the shell builds it from.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::core::app {

struct WindowDescription {
    std::string label;
    std::string page;  // path of the page on the app's own origin
    std::string title;
    double width = 0;  // logical pixels
    double height = 0;
    bool centred = true;
    bool visible_at_creation = false;
    bool decorations = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool focused = true;
    bool file_drop = true;
};

// The window descriptions of the application: exactly one, `main`.
const std::vector<WindowDescription>& window_descriptions();
const WindowDescription* find_window_description(std::string_view label);

}  // namespace zuno::core::app
