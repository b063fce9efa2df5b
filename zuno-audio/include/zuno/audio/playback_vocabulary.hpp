#pragma once
// The coarse playback vocabulary the engine publishes. Declaration order and the lowercase
// wire names are fixed.
#include <cstdint>
#include <string_view>

namespace zuno::audio {

enum class PlaybackStatus : std::uint8_t { Stopped, Playing, Paused };
enum class RepeatMode : std::uint8_t { None, All, One };

constexpr std::string_view playback_status_wire_name(PlaybackStatus s) {
    switch (s) {
        case PlaybackStatus::Stopped: return "stopped";
        case PlaybackStatus::Playing: return "playing";
        case PlaybackStatus::Paused: return "paused";
    }
    return "stopped";
}

constexpr std::string_view repeat_mode_wire_name(RepeatMode m) {
    switch (m) {
        case RepeatMode::None: return "none";
        case RepeatMode::All: return "all";
        case RepeatMode::One: return "one";
    }
    return "none";
}

}  // namespace zuno::audio
