#pragma once
// Wire records of the audio events and of the audio state commands: every key always written
// in a fixed order, absent values as null.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/audio/engine_messages.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::audio {

// The engine's state as the page sees it. Its writer adds the engine's one-track playlist as
// `playlistIndex` (always 0) and `playlistCount` (1 with a loaded track, else 0).
struct EngineStateDTO {
    domain::PlaybackStatus status = domain::PlaybackStatus::Stopped;
    std::optional<std::int64_t> current_track_id;
    std::uint64_t position_ms = 0;
    std::uint64_t at_monotonic_ms = 0;
    std::uint64_t duration_ms = 0;
    double volume = 1.0;
    bool gapless_enabled = false;
    std::optional<std::string> output_device;
    bool output_lost = false;
};

struct AudioDeviceDto {
    std::string name;
    bool is_default = false;
};

// The bytes of one encoded analysis frame, as the analysis channel carries them to the page.
struct AnalysisPacket {
    std::vector<std::uint8_t> bytes;
    bool operator==(const AnalysisPacket&) const = default;
};

// The page's view of the engine's published state, field by field.
EngineStateDTO engine_state_dto(const zuno::audio::EngineState& state);

}  // namespace zuno::core::audio

namespace zuno::domain::wire {

ZUNO_WIRE_CODEC(core::audio::EngineStateDTO);
ZUNO_WIRE_RECORD_CODEC(core::audio::AudioDeviceDto);
ZUNO_WIRE_CODEC(core::audio::AnalysisPacket);

}  // namespace zuno::domain::wire
