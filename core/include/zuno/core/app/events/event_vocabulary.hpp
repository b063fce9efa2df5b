#pragma once
// Shared values that event payloads carry: scan phases, settings groups and the playback
// status, with their wire names. They belong to the domain vocabulary and move there when it
// declares them; the events only need the wire names.
#include <cstdint>
#include <string_view>

namespace zuno::core::app::events {

enum class ScanPhase : std::uint8_t { Walking, Reading, Saving };
std::string_view scan_phase_wire_name(ScanPhase phase);

enum class SettingsGroup : std::uint8_t {
    General,
    Playback,
    Audio,
    Library,
    Appearance,
    Layout,
    Lyrics,
    Online,
    Advanced,
};
std::string_view settings_group_wire_name(SettingsGroup group);

enum class PlaybackStatus : std::uint8_t { Stopped, Playing, Paused };
std::string_view playback_status_wire_name(PlaybackStatus status);

}  // namespace zuno::core::app::events
