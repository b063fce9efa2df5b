#pragma once
// The engine's published state, its commands and its reports.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zuno/audio/track_spec.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::audio {

struct EngineState {
    std::optional<std::int64_t> track_id;
    std::optional<std::string> output_device;
    std::uint64_t position_ms = 0;
    // The monotonic time at which `position_ms` holds. While playing the position runs on from
    // there; it is later than the time of the reading while the output still plays out what it
    // held before a seek, a start or a resume, as the position only runs on from that moment.
    std::uint64_t at_monotonic_ms = 0;
    std::uint64_t duration_ms = 0;
    double volume = 1.0;
    std::uint32_t crossfade_ms = 2500;
    bool gapless = false;
    bool crossfade = false;
    bool output_lost = false;
    domain::PlaybackStatus status = domain::PlaybackStatus::Stopped;
    domain::RepeatMode repeat = domain::RepeatMode::None;

    bool operator==(const EngineState&) const = default;
};

enum class EndReason : std::uint8_t { Finished, Advanced, Replaced, Stopped, Failed };

namespace engine_commands {
struct Load {
    TrackSpec spec;
};
struct Resume {};
struct Pause {};
struct Toggle {};
struct Stop {};
struct Seek {
    std::uint64_t position_ms = 0;
};
struct SetVolume {
    double volume = 1.0;
};
struct SetCrossfade {
    std::uint32_t ms = 0;
    bool enabled = false;
    bool same_album = false;
};
struct SetGapless {
    bool enabled = false;
};
struct SetPauseFade {
    std::uint32_t ms = 0;
};
struct SetNext {
    std::optional<TrackSpec> spec;
    bool same_album = false;
};
struct SetRepeat {
    domain::RepeatMode mode = domain::RepeatMode::None;
};
struct SleepFade {
    bool active = false;
    std::uint32_t ms = 0;
};
struct SetResamplerQuality {
    std::uint8_t quality = 1;
};
struct SetReplayGain {
    double preamp_db = 0.0;
    double fallback_db = 0.0;
    std::uint8_t mode = 0;
};
struct SetEqualizer {
    std::array<double, 10> gains_db{};
    bool enabled = false;
};
struct SetOutputDevice {
    std::optional<std::string> name;
};
struct SetOutputOptions {
    std::uint8_t on_device_lost = 0;
    std::uint8_t buffer = 0;
};
struct DevicesPolled {
    std::vector<DeviceInfo> devices;
};
struct StreamError {};
struct Shutdown {};
}  // namespace engine_commands

using EngineCommand =
    std::variant<engine_commands::Load, engine_commands::Resume, engine_commands::Pause,
                 engine_commands::Toggle, engine_commands::Stop, engine_commands::Seek,
                 engine_commands::SetVolume, engine_commands::SetCrossfade,
                 engine_commands::SetGapless, engine_commands::SetPauseFade,
                 engine_commands::SetNext, engine_commands::SetRepeat, engine_commands::SleepFade,
                 engine_commands::SetResamplerQuality, engine_commands::SetReplayGain,
                 engine_commands::SetEqualizer, engine_commands::SetOutputDevice,
                 engine_commands::SetOutputOptions, engine_commands::DevicesPolled,
                 engine_commands::StreamError, engine_commands::Shutdown>;

namespace engine_events {
struct StateChanged {
    EngineState state;
};
struct TrackStarted {
    TrackSpec spec;
};
struct TrackEnded {
    TrackSpec spec;
    std::uint64_t position_ms = 0;
    std::uint64_t listened_ms = 0;
    EndReason reason = EndReason::Finished;
};
struct Error {
    std::optional<std::int64_t> track_id;
    std::string_view code;  // a static AUDIO_ code
};
struct DevicesChanged {
    std::vector<DeviceInfo> devices;
};
}  // namespace engine_events

using EngineEvent =
    std::variant<engine_events::StateChanged, engine_events::TrackStarted,
                 engine_events::TrackEnded, engine_events::Error, engine_events::DevicesChanged>;

// The limits the engine applies to a command on receipt. Returns false for the one command
// ignored on its payload alone: SetVolume with a value that is not finite.
bool clamp_engine_command(EngineCommand& command);

}  // namespace zuno::audio
