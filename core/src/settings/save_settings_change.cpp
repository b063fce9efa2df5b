/*
 * Changes one settings group: the update is checked, stored as a row, published as a new snapshot
 * and announced, all under the service's write lock. One overload takes a finished update, the
 * other builds it from the current snapshot through a callback. The result carries the snapshot
 * and a turn for applying it.
 */
#include "zuno/core/settings/save_settings_change.hpp"

#include <mutex>
#include <utility>

namespace zuno::core {

using domain::AppError;

AppError settings_invalid_value_error(const domain::InvalidSetting& failure) {
    return AppError("SETTINGS_INVALID_VALUE", domain::Severity::Warning,
                    domain::invalid_setting_message(failure))
        .with_context({{"group", std::string(domain::wire::wire_name(failure.group))},
                       {"field", failure.field}});
}

namespace {

// The write path after the lock is taken: the caller's check, validation, comparison, the row,
// the snapshot and the event.
std::expected<SavedSettings, AppError> save_locked_settings_change(
    SettingsService& service, domain::SettingsUpdate update, const SettingsCallerCheck& check) {
    const auto group = domain::settings_update_group(update);
    // The caller's check runs first, so its refusal is reported even when the value is also
    // invalid.
    if (check) {
        const auto current = service.snapshot();
        if (auto allowed = check(*current, update); !allowed) {
            return std::unexpected(std::move(allowed.error()));
        }
    }
    if (auto valid = domain::validate_settings_update(update); !valid) {
        return std::unexpected(settings_invalid_value_error(valid.error()));
    }
    auto current = service.snapshot();
    auto next = domain::apply_settings_update(current_settings(*current), std::move(update));
    // An unchanged value writes no row and emits no event, yet still takes a turn, so applying it
    // waits for earlier changes.
    if (settings_eq(next, *current)) {
        return SavedSettings{std::move(current), service.apply_order().take()};
    }
    // The update passed alone; this tests the merged settings as a whole.
    if (auto valid = domain::validate_settings(next); !valid) {
        return std::unexpected(settings_invalid_value_error(valid.error()));
    }
    // Stored before it is published: if the write fails, readers keep the old snapshot.
    if (auto stored = persist_settings_group(service.store(), next, group); !stored) {
        return std::unexpected(std::move(stored.error()));
    }
    auto published = service.replace(std::move(next));
    if (service.events()) {
        // Still under the write lock: the events leave in the order the rows were written.
        service.events()->emit(ipc::events::DomainSettingsChanged{group});
    }
    // Taken under the write lock, so turn numbers follow the order of the stored changes.
    return SavedSettings{std::move(published), service.apply_order().take()};
}

}  // namespace

std::expected<SavedSettings, AppError> save_settings_change(SettingsService& service,
                                                            domain::SettingsUpdate update,
                                                            const SettingsCallerCheck& check) {
    std::lock_guard write(service.write_lock());
    return save_locked_settings_change(service, std::move(update), check);
}

std::expected<SavedSettings, AppError> save_settings_change(SettingsService& service,
                                                            const SettingsGroupEdit& edit) {
    // Locked before the edit reads the snapshot, so no other save can slip in between and be
    // overwritten.
    std::lock_guard write(service.write_lock());
    auto update = edit(*service.snapshot());
    if (!update) {
        return std::unexpected(std::move(update.error()));
    }
    return save_locked_settings_change(service, std::move(*update), {});
}

}  // namespace zuno::core
