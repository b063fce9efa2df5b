/*
 * Restores the settings section of a backup group by group, through the same saving path as
 * `save_settings_change`. A group that cannot be read or is refused is logged and skipped, so the
 * others still apply. The result counts the groups that really changed something and keeps the
 * turn of the last such save.
 */
#include "zuno/core/backup/apply_backup_settings.hpp"

#include <string>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/settings/backup_and_report.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::backup {
namespace {

// The backup's settings section as one object, each group a copy of its value.
nlohmann::json settings_object_of(const store::backup::BackupSettings& settings) {
    auto object = nlohmann::json::object();
    for (const auto& [name, value] : settings) {
        object[name] = value;
    }
    return object;
}

}  // namespace

AppliedBackupSettings apply_backup_settings(SettingsService& settings,
                                            const store::backup::BackupDoc& doc) {
    AppliedBackupSettings result;
    for (auto& outcome : domain::read_backup_settings(settings_object_of(doc.settings))) {
        const std::string group(domain::wire::wire_name(outcome.group));
        if (!outcome.value) {
            // The reading error is the file's business, not the log's.
            domain::log::warn(kBackupLogTarget, "A settings group in the backup is unusable",
                              {{"group", group}});
            continue;
        }
        auto update = std::move(*outcome.value);
        // The path is replaced before saving, so the other library settings come from the backup
        // while the folder stays as it is.
        if (auto* library = std::get_if<domain::LibrarySettings>(&update)) {
            // The library folder is this installation's, never the backup's.
            library->path = settings.snapshot()->library.path;
        }
        // Taken anew for each group, since earlier rounds may have changed the settings; one
        // snapshot from before the loop would make later groups look changed.
        const auto before = settings.snapshot();
        auto saved = save_settings_change(settings, std::move(update));
        if (!saved) {
            domain::log::warn(kBackupLogTarget, "A settings group in the backup was refused",
                              {{"group", group}, {"error", saved.error().display()}});
            continue;
        }
        // A group equal to the current settings is saved but not counted: five groups read with
        // two differing give `applied` 2, and `last_turn` comes from the second of those.
        if (!settings_eq(*saved->settings, *before)) {
            ++result.applied;
            result.last_turn = std::move(saved->turn);
        }
    }
    return result;
}

}  // namespace zuno::core::backup
