#pragma once
// The "audio_engine" stage: starts the engine thread with the audio settings it needs at start
// and the report handler as its sink, then the device watcher. A failed start is not fatal: it
// is logged once and kept in the handle, which every playback command then answers with.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zuno/audio/engine.hpp"
#include "zuno/domain/settings/audio.hpp"

namespace zuno::core::app {

// What the engine is started with.
struct EngineStartRequest {
    std::optional<std::string> output_device;  // none: follow the system default
    std::uint8_t on_device_lost = 0;           // position in `OnDeviceLost`
    std::uint8_t buffer = 0;                   // position in `BufferMs`
    std::shared_ptr<zuno::audio::EngineEventSink> sink;
};

// Starts `zuno-engine` and waits for its first report (at most 15 s).
using EngineStarter = std::function<std::expected<std::shared_ptr<zuno::audio::EngineHandle>,
                                                  zuno::audio::AudioError>(EngineStartRequest)>;
// Starts `zuno-devices` for a running engine.
using DeviceWatcherStarter =
    std::function<std::expected<zuno::audio::DevicePoll, zuno::audio::AudioError>(
        zuno::audio::EngineHandle&)>;

struct AudioEngineStarters {
    EngineStarter start_engine;
    DeviceWatcherStarter start_device_watcher;
};

EngineStartRequest engine_start_request(const domain::AudioSettings& audio,
                                        std::shared_ptr<zuno::audio::EngineEventSink> sink);

// The handle of the running engine, or one that holds the start's error (logged at WARN "No
// usable audio output; playback is unavailable"). A watcher that cannot start is left out
// without a word.
std::shared_ptr<zuno::audio::EngineHandle> start_audio_engine(EngineStartRequest request,
                                                              const AudioEngineStarters& starters);

// Whether the handle holds a running engine's command channel.
bool has_audio_output(const zuno::audio::EngineHandle& engine);

}  // namespace zuno::core::app
