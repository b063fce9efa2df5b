/*
 * Decides when the hidden main window is first shown: on the frontend's ready report, or after a
 * timeout if that never came. Both paths skip a window that is already visible and let the
 * start-minimized setting keep it in the tray instead. Failures to show it are logged, not
 * returned.
 */
#include "zuno/core/app/window_reveal.hpp"

#include "zuno/core/app/run_stage.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {
namespace {

constexpr std::string_view kIpcAppTarget = "zuno_lib::ipc::app";

bool visible(const ipc::MainWindow& window) {
    auto answer = window.is_visible();
    return answer.has_value() && *answer;  // a failed query counts as hidden
}

}  // namespace

// More than a query: when it returns true it has already marked the window as hidden to the tray
// and refreshed the tray's labels. Missing state or settings give false.
bool keep_hidden_for_tray(const std::shared_ptr<ipc::AppState>& state) {
    if (!state || !state->settings) {
        return false;
    }
    // Without a tray (or while the panel's host is gone) the window is never kept hidden.
    const auto tray = integration::tray::available_tray(state->tray->get());
    if (!tray || !state->settings->snapshot()->general.start_minimized) {
        return false;
    }
    tray->hidden_to_tray.exchange(true);
    tray->refresh_tray_labels();
    return true;
}

void reveal_on_app_ready(ipc::MainWindow& window, const std::shared_ptr<ipc::AppState>& state) {
    // The order matters: visibility is tested first so that a window already on screen is not
    // marked as hidden to the tray.
    if (!state || visible(window) || keep_hidden_for_tray(state)) {
        return;
    }
    if (auto shown = window.show(); !shown) {
        domain::log::error(kIpcAppTarget, "Could not show the main window",
                           {{"error", shown.error()}});
    }
}

void reveal_after_ready_timeout(ipc::MainWindow& window,
                                const std::shared_ptr<ipc::AppState>& state) {
    namespace log = domain::log;
    // Without state the tray check says false, so this fallback still shows the window, whereas
    // the ready path returns.
    if (visible(window) || keep_hidden_for_tray(state)) {
        return;
    }
    log::warn(kBootstrapTarget, "Frontend never reported ready; showing the window anyway");
    // A frame that can't be restored is only logged; the window is shown regardless.
    if (auto framed = window.set_decorations(true); !framed) {
        log::warn(kBootstrapTarget, "Could not restore the window frame",
                  {{"error", framed.error()}});
    }
    if (auto shown = window.show(); !shown) {
        log::error(kBootstrapTarget, "Could not show the main window", {{"error", shown.error()}});
    }
}

}  // namespace zuno::core::app
