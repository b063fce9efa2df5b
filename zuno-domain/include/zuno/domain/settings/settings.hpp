#pragma once
// The settings document (nine groups), the update that replaces one group whole, and the
// operations on them: validation, applying an update, and reading a group's JSON value.
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "zuno/domain/settings/advanced.hpp"
#include "zuno/domain/settings/appearance.hpp"
#include "zuno/domain/settings/audio.hpp"
#include "zuno/domain/settings/general.hpp"
#include "zuno/domain/settings/group.hpp"
#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/settings/layout.hpp"
#include "zuno/domain/settings/library.hpp"
#include "zuno/domain/settings/lyrics.hpp"
#include "zuno/domain/settings/online.hpp"
#include "zuno/domain/settings/playback.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct Settings {
    GeneralSettings general;
    PlaybackSettings playback;
    AudioSettings audio;
    LibrarySettings library;
    AppearanceSettings appearance;
    LayoutSettings layout;
    LyricsSettings lyrics;
    OnlineSettings online;
    AdvancedSettings advanced;
    bool operator==(const Settings&) const = default;
};

inline Settings settings_default() {
    return Settings{};
}

// One group with its complete new value; alternatives in the order of `SettingsGroup`.
struct SettingsUpdate : std::variant<GeneralSettings, PlaybackSettings, AudioSettings,
                                     LibrarySettings, AppearanceSettings, LayoutSettings,
                                     LyricsSettings, OnlineSettings, AdvancedSettings> {
    using variant::variant;
};

SettingsGroup settings_update_group(const SettingsUpdate& update);

// The group validators in their fixed order (online and advanced have none); the first failure.
SettingsCheck validate_settings(const Settings& settings);
// Exactly the validator of the update's group.
SettingsCheck validate_settings_update(const SettingsUpdate& update);
// The document with the update's group replaced whole; no validation.
Settings apply_settings_update(Settings settings, SettingsUpdate update);

// Reads `update` from the arguments of update_settings (a JSON object).
std::expected<SettingsUpdate, std::string> deserialize_settings_update(
    const nlohmann::json& arguments);
// Reads one group's JSON value (keys in byte order, as parsed values hold them).
std::expected<SettingsUpdate, std::string> read_settings_group_value(SettingsGroup group,
                                                                     const nlohmann::json& value);
// Reads one group's stored JSON text (text order, repeated keys refused).
std::expected<SettingsUpdate, std::string> read_settings_group_text(SettingsGroup group,
                                                                    std::string_view text);
// Writes one group's record as compact JSON.
std::string write_settings_group(const SettingsUpdate& update);
// The group's record inside a document, as an update value.
SettingsUpdate settings_group_value(const Settings& settings, SettingsGroup group);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(Settings);
ZUNO_WIRE_CODEC(SettingsUpdate);

}  // namespace zuno::domain::wire
