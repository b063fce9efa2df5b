#pragma once
// Wire records of the audio events and of the audio state commands, written straight through
// with keys in a fixed order and no key ever left out (absent values are null).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "zuno/audio/engine_messages.hpp"
#include "zuno/core/ipc/events/event_vocabulary.hpp"
#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::core::audio {

inline constexpr std::string_view kAudioModule = "zuno_lib::audio";

// The engine's state as the page sees it; `playlistIndex` (always 0) and `playlistCount`
// (1 with a loaded track, else 0) are derived when written.
struct EngineStateDTO {
    ipc::events::PlaybackStatus status = ipc::events::PlaybackStatus::Stopped;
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

// The page's view of the engine's published state, field by field.
EngineStateDTO engine_state_dto(const zuno::audio::EngineState& state);

// Appends the JSON object of `state` to `out`.
void engine_state_to_dto(const EngineStateDTO& state, std::string& out);
// Appends the JSON array of `devices` to `out` (an empty list is "[]").
void device_list_to_dto(std::span<const AudioDeviceDto> devices, std::string& out);

// The bindings' descriptions of the two records, keys in the order the writers above write
// them: each registers its record (and what it refers to) once and returns the reference.
domain::wire::TypeSpec register_engine_state_type(domain::wire::TypeRegistry& registry);
domain::wire::TypeSpec register_audio_device_type(domain::wire::TypeRegistry& registry);

}  // namespace zuno::core::audio
