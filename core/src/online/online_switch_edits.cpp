/*
 * Builds edits of the online settings group as functions that work on whatever settings they are
 * handed, so neither holds a snapshot of its own. Both return an update made of the whole online
 * group.
 */
#include "zuno/core/online/online_switch_edits.hpp"

namespace zuno::core::online {

// Works on its own copy: fields not named here keep the user's values, while the features listed
// start switched off.
domain::OnlineSettings online_enabled_group(domain::OnlineSettings current) {
    current.enabled = true;
    current.lyrics = false;
    current.covers = false;
    current.artist_info = false;
    current.tag_matching = false;
    current.auto_accept_matches = false;
    current.background = false;
    current.background_idle_only = true;
    return current;
}

SettingsGroupEdit enable_online_edit() {
    return [](const domain::Settings& current)
               -> std::expected<domain::SettingsUpdate, domain::AppError> {
        return domain::SettingsUpdate{online_enabled_group(current.online)};
    };
}

SettingsGroupEdit enable_background_edit() {
    return [](const domain::Settings& current)
               -> std::expected<domain::SettingsUpdate, domain::AppError> {
        // Checked when the edit is applied, so background work is not set on a group that is no
        // longer enabled.
        if (!current.online.enabled) {
            return std::unexpected(domain::AppError("ONLINE_DISABLED", domain::Severity::Warning,
                                                    "Online access was switched off meanwhile"));
        }
        domain::OnlineSettings group = current.online;
        group.background = true;
        return domain::SettingsUpdate{group};
    };
}

}  // namespace zuno::core::online
