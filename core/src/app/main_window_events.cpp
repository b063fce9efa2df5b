#include "zuno/core/app/main_window_events.hpp"

#include "zuno/core/app/open/open_pipeline.hpp"
#include "zuno/core/app/window_state.hpp"
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/layout/window_moved.hpp"

namespace zuno::core::app {

void on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowEvent event) {
    if (window_label != "main") {
        return;
    }
    switch (event) {
        case MainWindowEvent::MovedOrResized:
            if (auto tracker = app.states().find<WindowStateTracker>()) {
                if (auto window = ipc::get_main_window(app.states())) {
                    tracker->on_configure(*window);
                }
            }
            layout::on_main_window_moved(app);
            break;
    }
}

void on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowDrop drop) {
    if (window_label != "main") {
        return;
    }
    open::handle_dropped_paths(app, std::move(drop.paths));
}

}  // namespace zuno::core::app
