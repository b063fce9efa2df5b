#pragma once
// The main window: the shell's window and web view built hidden from the "main" description,
// the page loaded, the close request turned into an exit request, and the ready time-out.
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/web_shell.hpp"
#include "zuno/core/app/app_folders.hpp"
#include "zuno/core/app/bootstrap_script.hpp"
#include "zuno/core/app/startup_error.hpp"
#include "zuno/core/app/window_geometry.hpp"
#include "zuno/core/app/window_state.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/ipc/main_window.hpp"

namespace zuno::core::platform::gtk {
class GlibMainThread;
}

namespace zuno::core::app {

struct MainWindowRequest {
    const assets::AssetTable* assets = nullptr;  // the embedded front end when null
    InvokeTransport transport;
    // A new load of the top document starts (see ShellOptions).
    std::function<void()> on_top_load;
    std::shared_ptr<const ipc::AppFolders> folders;
    bool native_title_bar = false;
    bool automation = false;  // the `--automation` switch of this instance's own command line
    // The active theme (already resolved), this start's settings and stylesheet state: the
    // bootstrap script and the window's background come from them. Without a theme the page
    // gets no bootstrap script and starts from its own defaults.
    std::optional<domain::Theme> theme;
    domain::Settings settings;
    usercss::UserCssSnapshot user_css;
    // The families of the page's font stacks that no installed font answers to (the bootstrap
    // script passes them on; none when unknown).
    std::vector<std::string> missing_fonts;
    // The full window's remembered geometry, copied from the layout state when it exists.
    std::optional<FullGeometry> full_layout;
    // The window state of the last run, and where this run's is tracked.
    std::optional<WindowStateRecord> window_state;
    std::shared_ptr<WindowStateTracker> window_state_tracker;
    // Every move and resize of the window (after GTK has taken it in).
    std::function<void()> on_moved_or_resized;
    // The local paths of files and folders dropped on the web view from another program.
    std::function<void(std::vector<std::filesystem::path>)> on_files_dropped;
    // The scheme's cover thumbnails; none are found without it.
    std::shared_ptr<core::covers::Covers> covers;
    // Where the `zuno` scheme's requests run (the runtime's blocking pool).
    std::function<void(std::function<void()>)> spawn_blocking;
    std::function<void()> on_close_request;  // the window's close button
    std::function<void()> on_focus_changed;  // the window gained or lost the focus
    std::function<void()> on_ready_timeout;  // 10 s after creation
};

struct MainWindowParts {
    std::shared_ptr<WebShell> shell;
    std::shared_ptr<ipc::MainWindow> window;
};

// Main thread only. Failure: kind `window`, logged as "Could not create the main window".
std::expected<MainWindowParts, StartupError> create_main_window(platform::gtk::GlibMainThread& main,
                                                                MainWindowRequest request);

}  // namespace zuno::core::app
