/*
 * Carries a system-wide shortcut from the thread that reports it to the action it stands for.
 * `on_global_shortcut` keeps only the press and hands it to the detached spawner, where
 * `dispatch_shortcut_action` maps the id to a media request, the window toggle or the like.
 * Without a registered spawner the press is dropped.
 */
#include "zuno/core/integration/current_track_like.hpp"
#include "zuno/core/integration/media_controls/dispatch_media_request.hpp"
#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/integration/tray/main_window_visibility.hpp"

namespace zuno::core::integration::shortcuts {

void on_global_shortcut(const ipc::AppHandle& app, std::string_view action_id, ShortcutEdge edge) {
    if (edge != ShortcutEdge::Pressed) {
        return;
    }
    const auto services = app.states().find<ShortcutServices>();
    if (!services || !services->spawn_detached) {
        return;
    }
    // The facility's thread only hands the work on.
    services->spawn_detached(
        [app, action = std::string(action_id)] { dispatch_shortcut_action(app, action); });
}

// The ids are matched exactly, and an unknown one does nothing. Playback actions go through the
// same media request path as other media controls.
void dispatch_shortcut_action(const ipc::AppHandle& app, std::string_view action_id) {
    using media_controls::MediaRequest;
    using media_controls::MediaRequestKind;
    if (action_id == "playback.toggle") {
        media_controls::dispatch_media_request(MediaRequest(MediaRequestKind::Toggle), app);
    } else if (action_id == "playback.next") {
        media_controls::dispatch_media_request(MediaRequest(MediaRequestKind::Next), app);
    } else if (action_id == "playback.previous") {
        media_controls::dispatch_media_request(MediaRequest(MediaRequestKind::Previous), app);
    } else if (action_id == "window.toggle") {
        tray::toggle_main_window(app);
    } else if (action_id == "library.like_current") {
        set_current_track_like(app);
    }
}

}  // namespace zuno::core::integration::shortcuts
