/*
 * Handles what happens to the main window and its page: moves, focus changes, drops, close
 * requests and page loads. Each handler first turns away any other label, then looks up the state
 * it needs at the moment of the event. The close handler alone reports back, telling its caller
 * whether the request was turned into hiding to the tray.
 */
#include "zuno/core/app/main_window_events.hpp"

#include "zuno/core/app/open/open_pipeline.hpp"
#include "zuno/core/app/window_state.hpp"
#include "zuno/core/integration/tray/analysis_page_end.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/layout/window_moved.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {

namespace tray = integration::tray;

void on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowEvent event) {
    if (window_label != "main") {
        return;
    }
    switch (event) {
        case MainWindowEvent::MovedOrResized:
            // Tracking is skipped when the tracker or the window is absent, but the layout code is
            // told of the move either way.
            if (auto tracker = app.states().find<WindowStateTracker>()) {
                if (auto window = ipc::get_main_window(app.states())) {
                    tracker->on_configure(*window);
                }
            }
            layout::on_main_window_moved(app);
            break;
        case MainWindowEvent::FocusChanged:
            if (auto found = tray::find_tray(app)) {
                found->refresh_tray_labels();
            }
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

bool on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowCloseRequest) {
    if (window_label != "main") {
        return false;
    }
    const auto state = app.states().find<ipc::AppState>();
    if (!state || !state->settings) {
        return false;
    }
    // The setting is read anew for each request, so a change applies to the next close.
    const bool close_to_tray = state->settings->snapshot()->general.close_to_tray;
    const auto available = tray::available_tray(tray::find_tray(app));
    // With the setting on but no tray available the answer is still false, since a hidden window
    // would then have no tray icon to bring it back.
    if (!available || !close_to_tray) {
        return false;
    }
    if (auto window = ipc::get_main_window(app.states())) {
        // A failed hide is only logged; the request still counts as handled.
        if (auto hidden = window->hide(); !hidden) {
            domain::log::debug(tray::kTrayTarget, "Could not hide the main window",
                               {{"error", hidden.error()}});
        }
    }
    available->mark_hidden_to_tray();
    return true;
}

void on_main_page_load(const ipc::AppHandle& app, std::string_view view_label,
                       PageLoadEvent event) {
    // Only the start of a load counts: the old page's subscription ends before the new page can
    // make its own, which acting at a later load event could cut off.
    if (view_label != "main" || event != PageLoadEvent::Started) {
        return;
    }
    if (auto state = app.states().find<ipc::AppState>()) {
        tray::end_analysis_subscription(state->engine.get());
    }
}

}  // namespace zuno::core::app
