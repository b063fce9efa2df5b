#pragma once
// The window commands of the frameless window's own title bar (minimize, maximize or restore,
// the maximized query, close, drag, full screen), the layout query and the layout switch.
#include <expected>
#include <memory>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/ipc/main_window.hpp"

namespace zuno::core::ipc {

inline constexpr std::string_view kNotAWebviewWindow = "the caller is not a webview window";

// The window of the calling web view: the main window, when it exists and the call came from
// it; otherwise the framework's rejection "the caller is not a webview window".
std::expected<std::shared_ptr<MainWindow>, CommandFailure> find_webview_window(
    const CommandCall& call);

// Switches the window's layout (the full app or a compact player).
CommandResult set_layout_mode(CommandCall& call);

void register_window_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
