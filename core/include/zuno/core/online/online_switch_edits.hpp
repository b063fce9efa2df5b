#pragma once
// The online group the two confirmations write, built from the settings current under the
// settings write lock (`save_settings_change` with an edit), so that a change saved between the
// confirmation's read and its write is kept.
#include "zuno/core/settings/save_settings_change.hpp"

namespace zuno::core::online {

// Online access on: every feature switch and background lookups off, lookups waiting while
// music plays; the update switches as they stand.
domain::OnlineSettings online_enabled_group(domain::OnlineSettings current);
SettingsGroupEdit enable_online_edit();

// Background lookups on, the rest as it stands; ONLINE_DISABLED "Online access was switched off
// meanwhile" (warning) when online access is off under the lock.
SettingsGroupEdit enable_background_edit();

}  // namespace zuno::core::online
