#pragma once
// The system-wide shortcuts: registering the general settings' map with the facility, the
// handler each binding gets, the actions a press runs, and the status the editor reads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zuno/core/integration/shortcuts/shortcut_facility.hpp"
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/theme/desktop_session.hpp"
#include "zuno/domain/global_shortcuts.hpp"
#include "zuno/domain/settings/general.hpp"

namespace zuno::core::integration::shortcuts {

using domain::GlobalShortcutFailure;
using domain::GlobalShortcutsDto;
using domain::GlobalShortcutStatus;

// What the shortcuts need of the program, managed by the application builder before the
// setup stage: the facility (absent on a Wayland session, where none is started), the
// environment the session kind is read from, and where a press's work is started.
struct ShortcutServices {
    std::shared_ptr<ShortcutFacility> facility;
    theme::SessionEnvironment env;
    std::function<void(std::function<void()>)> spawn_detached;
};

// Clears every binding, then binds each configured action of `GLOBAL_SHORTCUT_ACTIONS` in byte
// order of its id and replaces the status list (when one is managed) with the outcome. On a
// Wayland session the facility is not asked and every configured action is `unsupported`.
void register_global_shortcuts(const ipc::AppHandle& app, const domain::GeneralSettings& general);

// A binding's handler: a press starts the action on a detached task; a release does nothing.
void on_global_shortcut(const ipc::AppHandle& app, std::string_view action_id, ShortcutEdge edge);

// Runs the action of `action_id` to its end (blocking); an unknown id does nothing.
void dispatch_shortcut_action(const ipc::AppHandle& app, std::string_view action_id);

// The answer of `global_shortcuts_status`: the last registration's list, and whether the
// session can have system-wide shortcuts at all.
GlobalShortcutsDto global_shortcuts_state(const ipc::AppHandle& app);

}  // namespace zuno::core::integration::shortcuts
