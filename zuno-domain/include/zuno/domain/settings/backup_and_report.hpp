#pragma once
// Settings as a backup restore reads them (one outcome per group) and as the diagnostics report
// shows them (a JSON value with keys in byte order).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/domain/settings/settings.hpp"

namespace zuno::domain {

// One group of a backup's settings: decoded, or unusable with the decoding error (which the
// restore neither logs nor shows; it logs "A settings group in the backup is unusable").
struct BackupGroupOutcome {
    SettingsGroup group = SettingsGroup::General;
    std::optional<SettingsUpdate> value;  // empty: unusable
    std::string error;
};

// Reads the groups general, playback, audio, library, appearance, layout, lyrics and advanced,
// in that order, from a backup's settings object (names compared exactly). Groups that are
// absent give no outcome; the online group is never read.
std::vector<BackupGroupOutcome> read_backup_settings(const nlohmann::json& settings_object);

// The report value: an object of the nine groups, every object's keys in ascending byte order,
// non-finite floats as null, absent optional values as null.
nlohmann::json settings_to_report_value(const Settings& settings);

}  // namespace zuno::domain
