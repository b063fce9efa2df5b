#include "zuno/core/ipc/events/audio_payloads.hpp"

#include "zuno/core/json/json_text.hpp"

namespace zuno::core::audio {

namespace {

ipc::events::PlaybackStatus status_of(zuno::audio::PlaybackStatus status) {
    switch (status) {
        case zuno::audio::PlaybackStatus::Stopped:
            return ipc::events::PlaybackStatus::Stopped;
        case zuno::audio::PlaybackStatus::Playing:
            return ipc::events::PlaybackStatus::Playing;
        case zuno::audio::PlaybackStatus::Paused:
            return ipc::events::PlaybackStatus::Paused;
    }
    return ipc::events::PlaybackStatus::Stopped;
}

}  // namespace

EngineStateDTO engine_state_dto(const zuno::audio::EngineState& state) {
    return EngineStateDTO{status_of(state.status), state.track_id,      state.position_ms,
                          state.at_monotonic_ms,   state.duration_ms,   state.volume,
                          state.gapless,           state.output_device, state.output_lost};
}

void engine_state_to_dto(const EngineStateDTO& state, std::string& out) {
    using namespace zuno::core::json;
    out += '{';
    append_key(out, "status");
    append_string(out, ipc::events::playback_status_wire_name(state.status));
    out += ',';
    append_key(out, "currentTrackId");
    append_optional(out, state.current_track_id, append_int);
    out += ',';
    append_key(out, "positionMs");
    append_uint(out, state.position_ms);
    out += ',';
    append_key(out, "atMonotonicMs");
    append_uint(out, state.at_monotonic_ms);
    out += ',';
    append_key(out, "durationMs");
    append_uint(out, state.duration_ms);
    out += ',';
    append_key(out, "volume");
    append_double(out, state.volume);
    out += ',';
    append_key(out, "gaplessEnabled");
    append_bool(out, state.gapless_enabled);
    out += ',';
    append_key(out, "playlistIndex");
    append_uint(out, 0);
    out += ',';
    append_key(out, "playlistCount");
    append_uint(out, state.current_track_id ? 1 : 0);
    out += ',';
    append_key(out, "outputDevice");
    append_optional(out, state.output_device,
                    [](std::string& o, const std::string& name) { append_string(o, name); });
    out += ',';
    append_key(out, "outputLost");
    append_bool(out, state.output_lost);
    out += '}';
}

void device_list_to_dto(std::span<const AudioDeviceDto> devices, std::string& out) {
    using namespace zuno::core::json;
    out += '[';
    bool first = true;
    for (const auto& device : devices) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += '{';
        append_key(out, "name");
        append_string(out, device.name);
        out += ',';
        append_key(out, "isDefault");
        append_bool(out, device.is_default);
        out += '}';
    }
    out += ']';
}

}  // namespace zuno::core::audio
