#pragma once
// The two channels between the engine thread and the decode thread: commands in, events out.
// Every answer names the load it belongs to; the engine ignores answers to superseded loads.
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include "zuno/audio/error.hpp"
#include "zuno/audio/track_spec.hpp"

namespace zuno::audio {

namespace decoder_commands {
// Open the track, replace whatever plays, start from silence with a fade-in.
struct Load {
    TrackSpec spec;
    std::uint64_t load_id = 0;
};
struct Resume {};
struct Pause {
    bool fade = false;
};
struct Seek {
    double seconds = 0.0;
};
// Fade out, then close the current track.
struct Stop {};
// Close the current track at once and stay paused.
struct StopNow {};
// Announce (with a track) or withdraw (without one) the track that follows the load
// `after_load_id`.
struct SetNext {
    std::optional<TrackSpec> spec;
    std::uint64_t after_load_id = 0;
    std::uint64_t load_id = 0;
    std::uint32_t crossfade_ms = 0;
};
// Length of the short fades in milliseconds.
struct SetFade {
    std::uint32_t ms = 0;
};
// 0 Fast, 1 Balanced, 2 High; read when a track is opened.
struct SetResamplerQuality {
    std::uint8_t quality = 1;
};
struct SetReplayGain {
    double preamp_db = 0.0;
    double fallback_db = 0.0;
    std::uint8_t mode = 0;  // 0 off, 1 track, 2 album, 3 auto
};
struct SetEqualizer {
    std::array<double, 10> gains_db{};  // lowest band first
    bool enabled = false;
};
struct Shutdown {};
}  // namespace decoder_commands

using DecoderCommand =
    std::variant<decoder_commands::Load, decoder_commands::Resume, decoder_commands::Pause,
                 decoder_commands::Seek, decoder_commands::Stop, decoder_commands::StopNow,
                 decoder_commands::SetNext, decoder_commands::SetFade,
                 decoder_commands::SetResamplerQuality, decoder_commands::SetReplayGain,
                 decoder_commands::SetEqualizer, decoder_commands::Shutdown>;

namespace decode_events {
// A Load opened its track and playback of it begins.
struct Opened {
    std::uint64_t load_id = 0;
    std::uint64_t duration_ms = 0;  // 0 = unknown
};
struct OpenFailed {
    AudioError error;
    std::uint64_t load_id = 0;
};
// The answer to every Seek, in order.
struct Seeked {
    bool ok = false;
};
// The current track was played out completely and nothing follows.
struct Ended {
    std::uint64_t load_id = 0;
};
// The track failed while playing; the output is paused.
struct Failed {
    AudioError error;
    std::uint64_t load_id = 0;
};
// The output reached the first frame of the next track (gapless join or crossfade start).
struct NextStarted {
    TrackSpec spec;
    std::uint64_t previous_load_id = 0;
    std::uint64_t load_id = 0;
    std::uint64_t duration_ms = 0;
    std::uint64_t previous_played_ms = 0;
};
// The announced next track could not be opened ahead of time.
struct PreloadFailed {
    AudioError error;
    std::uint64_t load_id = 0;
};
}  // namespace decode_events

using DecodeEvent = std::variant<decode_events::Opened, decode_events::OpenFailed,
                                 decode_events::Seeked, decode_events::Ended, decode_events::Failed,
                                 decode_events::NextStarted, decode_events::PreloadFailed>;

}  // namespace zuno::audio
