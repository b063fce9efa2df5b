/*
 * Applies the compact player's stay-on-top setting to the main window at once. In full mode, or
 * while the layout state or the window is absent, it does nothing, and a failed window call is
 * logged and not returned.
 */
#include "zuno/core/layout/compact_on_top.hpp"

#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::layout {

void set_compact_always_on_top(const ipc::AppHandle& app, const domain::Settings& settings) {
    auto state = app.states().find<LayoutState>();
    if (!state || state->mode() == LayoutMode::Full) {
        return;
    }
    auto window = ipc::get_main_window(app.states());
    if (!window) {
        return;
    }
    if (auto set = window->set_always_on_top(settings.general.compact_always_on_top); !set) {
        domain::log::warn("zuno_lib::app::layout",
                          "Could not change whether the compact player stays on top",
                          {{"error", set.error()}});
    }
}

}  // namespace zuno::core::layout
