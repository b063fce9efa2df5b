#pragma once
// The settings half of a restore: a backup's settings groups handed one by one, in the fixed
// group order, to the settings write path, the online group never and the library folder kept
// from the settings in force. It never fails: an unusable or refused group is logged under
// `zuno_lib::backup` and left as it is.
#include <cstdint>
#include <string_view>

#include "zuno/core/settings/apply_order.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/backup/backup_doc.hpp"

namespace zuno::core::backup {

inline constexpr std::string_view kBackupLogTarget = "zuno_lib::backup";

struct AppliedBackupSettings {
    // Groups whose save changed the settings in force.
    std::uint64_t applied = 0;
    // The apply turn of the last group counted, so that the running program is brought in line
    // with the settings once, after every earlier settings write; empty when none was counted.
    SettingsApplyTurn last_turn;
};

// Per group present under its exact wire name: an unusable value logs "A settings group in the
// backup is unusable" {group}; the library group's `path` is replaced by the current folder (the
// backup's is still read, so a wrong kind makes the group unusable); a save refused logs "A
// settings group in the backup was refused" {group, error}; a save counts when the settings it
// leaves differ from those in force just before it. Blocking (each save writes its row).
AppliedBackupSettings apply_backup_settings(SettingsService& settings,
                                            const store::backup::BackupDoc& doc);

}  // namespace zuno::core::backup
