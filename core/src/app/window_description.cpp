/*
 * Holds the fixed window list and looks entries up by label.
 */
#include "app/window_description.hpp"

namespace zuno::core::app {

const std::vector<WindowDescription>& window_descriptions() {
    static const std::vector<WindowDescription> descriptions{WindowDescription{
        .label = "main",
        .page = "/index.html",
        .title = "Zuno",
        .width = 1024,
        .height = 680,
    }};
    return descriptions;
}

const WindowDescription* find_window_description(std::string_view label) {
    for (const auto& description : window_descriptions()) {
        // The pointer refers into the static list, so it stays valid after the call; an unknown
        // label gives null.
        if (description.label == label)
            return &description;
    }
    return nullptr;
}

}  // namespace zuno::core::app
