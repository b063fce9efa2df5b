// window_minimize, window_toggle_maximize, window_is_maximized, window_close, window_start_drag,
// set_fullscreen and get_layout_state (set_layout_mode is in layout_mode.cpp). Sync commands: they
// run on the main thread, where every window request takes effect at once.
#include "zuno/core/ipc/declarations/window.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

// find_webview_window compares both the calling window's label and the calling webview's label
// with this value.
constexpr std::string_view kMainLabel = "main";

// The cause travels as the attached source, so callers see one fixed code and message whichever
// control failed.
CommandFailure control_failed(std::string cause) {
    domain::AppError error("WINDOW_CONTROL_FAILED", domain::Severity::Low,
                           "Failed to use a window control");
    return attach_error_source(std::move(error), std::move(cause));
}

CommandFailure fullscreen_failed(std::string cause) {
    domain::AppError error("WINDOW_FULLSCREEN_FAILED", domain::Severity::Low,
                           "Failed to change the fullscreen mode");
    return attach_error_source(std::move(error), std::move(cause));
}

// A query that cannot be answered counts as no.
bool yes(const std::expected<bool, std::string>& answer) {
    return answer.value_or(false);
}

// Turns the outcome of a request that yields no value into a reply: null on success,
// WINDOW_CONTROL_FAILED with the window's own text otherwise.
CommandResult done_or_control_failed(const std::expected<void, std::string>& request) {
    if (!request) {
        return std::unexpected(control_failed(request.error()));
    }
    return json_null();
}

CommandResult window_minimize(CommandCall& call) {
    auto window = find_webview_window(call);
    if (!window) {
        return std::unexpected(window.error());
    }
    return done_or_control_failed((*window)->minimize());
}

// Replies with the state the window was switched to. A skipped toggle also replies false, the same
// answer as a window that was just restored.
CommandResult window_toggle_maximize(CommandCall& call) {
    auto window = find_webview_window(call);
    if (!window) {
        return std::unexpected(window.error());
    }
    MainWindow& w = **window;
    // A full-screen window and a compact player pinned on top are left alone.
    if (yes(w.is_fullscreen()) || yes(w.is_always_on_top())) {
        return json_value(nlohmann::json(false));
    }
    // Unlike the two checks above, an unanswered query ends the command here, because the
    // direction of the toggle depends on the answer.
    auto maximized = w.is_maximized();
    if (!maximized) {
        return std::unexpected(control_failed(maximized.error()));
    }
    auto changed = *maximized ? w.unmaximize() : w.maximize();
    if (!changed) {
        return std::unexpected(control_failed(changed.error()));
    }
    // Derived from the state read before the change, without asking the window again: a maximized
    // window (true) is restored and the reply is false.
    return json_value(nlohmann::json(!*maximized));
}

CommandResult window_is_maximized(CommandCall& call) {
    auto window = find_webview_window(call);
    if (!window) {
        return std::unexpected(window.error());
    }
    auto maximized = (*window)->is_maximized();
    if (!maximized) {
        return std::unexpected(control_failed(maximized.error()));
    }
    return json_value(nlohmann::json(*maximized));
}

CommandResult window_close(CommandCall& call) {
    auto window = find_webview_window(call);
    if (!window) {
        return std::unexpected(window.error());
    }
    return done_or_control_failed((*window)->close());
}

CommandResult window_start_drag(CommandCall& call) {
    auto window = find_webview_window(call);
    if (!window) {
        return std::unexpected(window.error());
    }
    // Dragging a full-screen window is skipped with the same null reply as a started drag. If the
    // query fails, yes() gives false and the drag is still attempted.
    if (yes((*window)->is_fullscreen())) {
        return json_null();
    }
    return done_or_control_failed((*window)->start_drag());
}

CommandResult set_fullscreen(CommandCall& call) {
    auto window = find_webview_window(call);
    if (!window) {
        return std::unexpected(window.error());
    }
    // The window lookup comes first, so a call from the wrong webview gets the plain rejection
    // whatever its argument holds.
    auto enabled = call.arg(cmd::set_fullscreen::enabled);
    if (!enabled) {
        return std::unexpected(enabled.error());
    }
    // A compact player pinned on top does not go full screen; leaving is never refused here.
    if (*enabled && yes((*window)->is_always_on_top())) {
        // The refusal is silent: null is also the reply to a successful change, so the caller
        // cannot tell the two apart from it.
        return json_null();
    }
    if (auto changed = (*window)->set_fullscreen(*enabled); !changed) {
        return std::unexpected(fullscreen_failed(changed.error()));
    }
    return json_null();
}

// Reads the managed layout state and does not go through find_webview_window, so neither the
// window's presence nor the caller's labels matter here.
CommandResult get_layout_state(CommandCall& call) {
    auto state = call.state<layout::LayoutState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    return json_value(domain::wire::to_json((*state)->dto()));
}

}  // namespace

// Shared gate of the window commands. The window must exist and both labels must match; all three
// failures give the same plain rejection. The returned shared pointer keeps the window object
// alive while the command uses it.
std::expected<std::shared_ptr<MainWindow>, CommandFailure> find_webview_window(
    const CommandCall& call) {
    auto window = get_main_window(call.app().states());
    if (window == nullptr || call.caller().window_label != kMainLabel ||
        call.caller().webview_label != kMainLabel) {
        return std::unexpected(PlainRejection{std::string(kNotAWebviewWindow)});
    }
    return window;
}

// The strings are the names under which the router knows the handlers, so renaming a function
// leaves its command name unchanged while editing a string changes it.
void register_window_commands(IpcRouter& router) {
    router.register_command("window_minimize", &window_minimize);
    router.register_command("window_toggle_maximize", &window_toggle_maximize);
    router.register_command("window_is_maximized", &window_is_maximized);
    router.register_command("window_close", &window_close);
    router.register_command("window_start_drag", &window_start_drag);
    router.register_command("set_fullscreen", &set_fullscreen);
    router.register_command("get_layout_state", &get_layout_state);
    router.register_command("set_layout_mode", &set_layout_mode);
}

}  // namespace zuno::core::ipc
