#pragma once
// The playback settings group: crossfade and gapless joins, short fades, session restore,
// private session, sleep fade and library radio.
#include <cstdint>

#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class ResumeOnStart : std::uint8_t { Off, RestorePaused, Autoplay };

struct PlaybackSettings {
    bool fade_enabled = false;
    std::uint32_t fade_duration_ms = 2500;
    bool crossfade_same_album = false;
    bool gapless_enabled = true;
    std::uint32_t fade_on_pause_ms = 120;
    ResumeOnStart resume_on_start = ResumeOnStart::RestorePaused;
    bool private_session = false;
    std::uint32_t sleep_fade_ms = 30000;
    bool autoplay_when_queue_ends = false;
    bool operator==(const PlaybackSettings&) const = default;
};

PlaybackSettings playback_settings_default();
SettingsCheck validate_playback_settings(const PlaybackSettings& settings);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(ResumeOnStart);
ZUNO_WIRE_RECORD_CODEC(PlaybackSettings);

}  // namespace zuno::domain::wire
