/*
 * Handles a start of the program that the running instance intercepts. A `--safe-mode` argument
 * switches the shared flag on before the window is touched, and the arguments go to the open
 * pipeline last. The context's pointers are checked separately, so a launch that arrives while one
 * of them is still null skips the work that needs it and does the rest.
 */
#include "app/second_launch.hpp"

#include "zuno/core/app/open/open_pipeline.hpp"
#include "zuno/core/app/safe_mode.hpp"
#include "zuno/core/integration/tray/main_window_visibility.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {
namespace {

namespace log = domain::log;

void bring_forward(const SecondLaunchContext& context, ipc::MainWindow& window) {
    auto visible = window.is_visible();
    // A failed visibility query is treated like a hidden window, so it takes the tray checks
    // below.
    if (!visible.has_value() || !*visible) {
        // A window hidden at start stays hidden until the page is ready; the one hidden to the
        // tray comes back through the tray's show path.
        const auto tray = context.state ? context.state->tray->get() : nullptr;
        // Returning here also skips the focus call, so a window that is still waiting for its page
        // is not touched at all.
        if (!tray || !tray->hidden_to_tray.load() || context.app == nullptr) {
            return;
        }
        integration::tray::show_main_window(*context.app);
    }
    auto minimized = window.is_minimized();
    if (minimized.has_value() && *minimized) {
        if (auto restored = window.unminimize(); !restored) {
            log::warn(kWindowTarget, "Could not restore the minimized window",
                      {{"error", restored.error()}});
        }
    }
    if (auto focused = window.focus(); !focused) {
        log::warn(kWindowTarget, "Could not focus the main window", {{"error", focused.error()}});
    }
}

}  // namespace

void on_second_launch(const SecondLaunchContext& context,
                      const platform::gtk::LaunchRequest& request) {
    if (context.state && has_safe_mode_argument(request.args)) {
        // `exchange` hands back the former value, so a second `--safe-mode` launch finds true and
        // does not fire `appearance_changed` again. Nothing here switches the flag off.
        const bool was_on = context.state->safe_mode->exchange(true);
        if (!was_on && context.appearance_changed) {
            context.appearance_changed();
        }
    }
    log::info(kWindowTarget, "Second launch intercepted; focusing the running instance",
              {{"arg_count", request.args.size()}});
    if (context.window) {
        bring_forward(context, *context.window);
    }
    if (context.app != nullptr) {
        std::optional<std::filesystem::path> working_folder;
        if (request.cwd) {
            working_folder = std::filesystem::path(*request.cwd);
        }
        open::handle_open_request(*context.app, request.args, std::move(working_folder));
    }
}

}  // namespace zuno::core::app
