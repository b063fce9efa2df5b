/*
 * Brings the main window's frame in line with the wanted setting, unless a layout other than the
 * full one is active. Without a layout state or a window it still copes: the first counts as full,
 * the second ends the call.
 */
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/core/window/window_frame.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::windowing {

void set_native_title_bar(const ipc::AppHandle& app, bool wanted) {
    if (auto layout = app.states().find<layout::LayoutState>();
        layout && layout->mode() != layout::LayoutMode::Full) {
        return;  // the compact players are frameless; the full layout sets the frame again
    }
    auto window = ipc::get_main_window(app.states());
    if (!window) {
        return;
    }
    // A failed read does not end the call; the frame is then set anyway.
    if (auto has = window->has_decorations(); has && *has == wanted) {
        return;
    }
    if (auto set = window->set_decorations(wanted); !set) {
        domain::log::warn("zuno_lib::app::window", "Could not change the window frame",
                          {{"error", set.error()}});
    }
}

}  // namespace zuno::core::windowing
