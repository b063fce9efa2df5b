// set_layout_mode: a sync command on the main thread, over the layout module.
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/window.hpp"
#include "zuno/core/layout/layout_switch.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {

// Finds the call's window, the app and layout states and the requested mode, returning at the
// first one that is missing, so nothing has changed by then. The layout module then makes the
// switch, and its result is the JSON reply.
CommandResult set_layout_mode(CommandCall& call) {
    auto window = find_webview_window(call);
    if (!window) {
        return std::unexpected(window.error());
    }
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto layout = call.state<layout::LayoutState>();
    if (!layout) {
        return std::unexpected(layout.error());
    }
    auto mode = call.arg(cmd::set_layout_mode::mode);
    if (!mode) {
        return std::unexpected(mode.error());
    }
    // Missing settings are no error here: default general settings stand in, so the mode can still
    // be switched.
    const auto general =
        (*state)->settings ? (*state)->settings->snapshot()->general : domain::GeneralSettings{};
    auto switched = layout::switch_layout_mode(**layout, **window, general, *mode);
    if (!switched) {
        // The page sees one code for any failed switch, with the layout module's error attached as
        // the source.
        domain::AppError error("WINDOW_RESIZE_FAILED", domain::Severity::Low,
                               "Failed to change the window mode");
        return std::unexpected(attach_error_source(std::move(error), std::move(switched.error())));
    }
    return json_value(domain::wire::to_json(*switched));
}

}  // namespace zuno::core::ipc
