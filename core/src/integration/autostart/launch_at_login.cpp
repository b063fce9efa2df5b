/*
 * Brings the autostart entry in line with the launch-at-login setting, writing or removing it only
 * when its present state differs, and logs a failed change instead of returning it to the caller.
 */
#include "zuno/core/integration/autostart/launch_at_login.hpp"

#include "zuno/core/integration/autostart/autostart_entry.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::integration::autostart {

void apply_launch_at_login(const ipc::AppHandle& app, bool wanted) {
    const auto entry = app.states().find<AutostartEntry>();
    if (!entry) {
        return;
    }
    // An entry that cannot be read counts as not enabled.
    const bool enabled = entry->is_enabled().value_or(false);
    if (enabled == wanted) {
        return;
    }
    const auto changed = wanted ? entry->enable() : entry->disable();
    if (!changed) {
        domain::log::warn(kAutostartTarget, "Could not change the launch-at-login entry",
                          {{"error", changed.error()}});
    }
}

void apply_launch_at_login_at_start(const ipc::AppHandle& app,
                                    const domain::GeneralSettings& general) {
    // With the setting off, start-up leaves an existing entry alone; with it on, a missing entry
    // is written again.
    if (general.launch_at_login) {
        apply_launch_at_login(app, true);
    }
}

}  // namespace zuno::core::integration::autostart
