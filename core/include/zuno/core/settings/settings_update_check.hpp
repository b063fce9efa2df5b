#pragma once
// What the page may not change by itself: the library folder (chosen in the folder dialog
// only) and the online switches that need the user's confirmation in a native dialog (the
// master switch, background lookups, update checks), which it may switch off but never on.
#include <expected>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::core {

// Nothing, or SETTINGS_INVALID_VALUE (warning, context {group, field}) for the first refusal:
// a library `path` that differs from the current one (set, removed or changed), or an online
// `enabled`, `background` or `checkUpdates` turned on while off, tested in that order. Every
// other group and key passes.
std::expected<void, domain::AppError> check_settings_update_allowed(
    const domain::Settings& current, const domain::SettingsUpdate& update);

}  // namespace zuno::core
