/*
 * Builds the main window hidden, in a fixed order: display check, shell options, shell, background
 * colour, geometry, signal handlers, page load, ready timer. The request is taken by value and its
 * callbacks, transport and covers are moved out along the way, so such a field must not be read
 * after its step. A missing display or a failed shell ends the start with an error, while trouble
 * with the theme script or the background is logged and the window still comes up.
 */
#include "app/window/create_main_window.hpp"

#include <gtk/gtk.h>

#include "app/window/close_request.hpp"
#include "app/window/configure_events.hpp"
#include "app/window/file_drop.hpp"
#include "app/window/focus_events.hpp"
#include "app/window/gtk_main_window.hpp"
#include "assets/zuno_scheme/stored_cover_thumbnails.hpp"
#include "platform/gtk/display.hpp"
#include "zuno/core/app/run_stage.hpp"
#include "zuno/core/app/window_reveal.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {
namespace {

// Runs at most once: removing the source after the call makes GLib pass the same pointer to
// free_timeout, so the function object must not be deleted here.
gboolean on_timeout(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void free_timeout(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

std::string_view shell_error_text(ShellError error) {
    switch (error) {
        case ShellError::NoMainDescription:
            return "no window description labelled main";
        case ShellError::WebViewFailed:
            return "the web view could not be created";
    }
    return "unknown error";
}

}  // namespace

std::expected<MainWindowParts, StartupError> create_main_window(platform::gtk::GlibMainThread& main,
                                                                MainWindowRequest request) {
    namespace log = domain::log;
    if (!platform::gtk::ensure_display()) {
        log::error(kBootstrapTarget, "Could not create the main window",
                   {{"error", "no display is available"}});
        return std::unexpected(StartupError::window());
    }
    ShellOptions options;
    options.assets = request.assets;
    options.transport = std::move(request.transport);
    options.on_top_load = std::move(request.on_top_load);
    options.native_title_bar = request.native_title_bar;
    options.automation = request.automation;
    options.spawn_blocking = std::move(request.spawn_blocking);
    if (request.theme) {
        auto script = build_bootstrap_script(*request.theme, request.settings, request.user_css,
                                             request.missing_fonts);
        if (script) {
            options.bootstrap_script = std::move(*script);
        } else {
            log::warn(kBootstrapTarget, "Could not prepare the theme script",
                      {{"error", script.error()}});
        }
    }
    // The folders must be set by the caller: unlike the theme and the covers, they are read
    // without a test. The local folder fills two of the three places.
    options.zuno_scheme.folders = assets::AssetFolders{
        request.folders->config, request.folders->local, request.folders->local};
    if (request.covers) {
        options.zuno_scheme.covers =
            std::make_shared<assets::StoredCoverThumbnails>(std::move(request.covers));
    }
    auto shell = WebShell::create(main, std::move(options));
    if (!shell) {
        if (shell.error() == ShellError::NoMainDescription) {
            return std::unexpected(StartupError::window());
        }
        log::error(kBootstrapTarget, "Could not create the main window",
                   {{"error", shell_error_text(shell.error())}});
        return std::unexpected(StartupError::window());
    }
    MainWindowParts parts;
    parts.shell = std::shared_ptr<WebShell>(std::move(*shell));
    if (request.theme) {
        auto colour = domain::parse_hex_color(request.theme->colors.player);
        if (auto set = parts.shell->set_background(colour); !set) {
            log::warn(kBootstrapTarget, "Could not set the window background",
                      {{"error", set.error()}});
        }
    }
    GtkWidget* widget = parts.shell->window();
    auto window = std::make_shared<platform::gtk::GtkMainWindow>(widget);
    // Hidden still: the last run's place first, then the full layout's own rules.
    auto restored = restore_window_state(*window, request.window_state);
    restore_full_layout_geometry(*window, request.full_layout);
    enforce_full_layout_minimum(*window);
    if (request.window_state_tracker) {
        // A window that starts maximized or fullscreen may report a size that is not its normal
        // one, so the tracker is seeded with the geometry that restore_window_state gave back.
        // With a record marked maximized and a restored size of 1200 × 700, tracking starts from
        // 1200 × 700, whatever the window reports now. In the other cases the window's own
        // position and size are used, and if either cannot be read nothing is seeded.
        const bool fills_screen = request.window_state && (request.window_state->maximized ||
                                                           request.window_state->fullscreen);
        auto position = window->outer_position();
        auto size = window->inner_size();
        if (fills_screen && restored) {
            request.window_state_tracker->seed(*restored);
        } else if (position && size) {
            request.window_state_tracker->seed(
                {position->x, position->y, size->width, size->height});
        }
    }
    parts.window = window;
    connect_close_request(widget, std::move(request.on_close_request));
    if (request.on_focus_changed) {
        connect_focus_events(widget, std::move(request.on_focus_changed));
    }
    if (request.on_moved_or_resized) {
        connect_configure_events(widget, std::move(request.on_moved_or_resized));
    }
    if (request.on_files_dropped) {
        connect_file_drop(GTK_WIDGET(parts.shell->web_view()), std::move(request.on_files_dropped));
    }
    // Loading starts after the handlers are connected, so a close, a focus change or a drop during
    // the load already finds its callback.
    parts.shell->load();
    if (request.on_ready_timeout) {
        // The timer gets its own heap copy of the callback, because the request is gone by the
        // time it fires.
        g_timeout_add_seconds_full(
            G_PRIORITY_DEFAULT, static_cast<guint>(kReadyTimeout.count()), on_timeout,
            new std::function<void()>(std::move(request.on_ready_timeout)), free_timeout);
    }
    return parts;
}

}  // namespace zuno::core::app
