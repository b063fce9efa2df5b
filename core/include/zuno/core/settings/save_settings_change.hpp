#pragma once
// The one write path of the settings while the program runs: a whole group is checked,
// validated, compared with what is stored (a change that alters nothing writes nothing), stored
// as its row, published to every reader at once and announced with `settings:changed`.
#include <expected>
#include <functional>
#include <memory>

#include "zuno/core/settings/apply_order.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::core {

// A caller's own refusal, run under the write lock on the settings current then, before the
// update is validated.
using SettingsCallerCheck = std::function<std::expected<void, domain::AppError>(
    const domain::Settings& current, const domain::SettingsUpdate& update)>;

// What a successful call leaves: the settings after it (stored, published and announced, or
// unchanged when there was nothing to change), and its place in the order in which settings
// are applied to the running program. A caller that applies nothing simply drops the turn.
struct SavedSettings {
    std::shared_ptr<const domain::Settings> settings;
    SettingsApplyTurn turn;
};

// Under the write lock, in this order: the caller's check, the update's validation, the update
// applied to a copy of the current settings, the no-op comparison (which returns the current
// snapshot and writes nothing), the whole value's validation, the group's row written, the new
// snapshot published and `settings:changed` {group} handed to the service's sink. Errors: the
// check's, SETTINGS_INVALID_VALUE, DB_MAPPING_FAILED, DB_SET_SETTING_FAILED; none of them
// changes the snapshot, the row or the events. Blocking (a row write).
std::expected<SavedSettings, domain::AppError> save_settings_change(
    SettingsService& service, domain::SettingsUpdate update, const SettingsCallerCheck& check = {});

// Builds the new group from the settings current under the write lock (or refuses with its
// own error), so that a change landing between a caller's read and its write is never lost.
using SettingsGroupEdit = std::function<std::expected<domain::SettingsUpdate, domain::AppError>(
    const domain::Settings& current)>;

// The same path as above, the update made by `edit` under the write lock first.
std::expected<SavedSettings, domain::AppError> save_settings_change(SettingsService& service,
                                                                    const SettingsGroupEdit& edit);

// SETTINGS_INVALID_VALUE, warning: "invalid <Group> setting `<field>`: <reason>", with the
// context {group, field}.
domain::AppError settings_invalid_value_error(const domain::InvalidSetting& failure);

// An independent copy of a snapshot's settings.
inline domain::Settings current_settings(const domain::Settings& settings) {
    return settings;
}

// Field by field in every group; floating-point values by numeric equality (0 == -0).
inline bool settings_eq(const domain::Settings& a, const domain::Settings& b) {
    return a == b;
}

}  // namespace zuno::core
