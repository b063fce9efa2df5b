/*
 * Builds the engine's start request from the audio settings, then turns the outcome of the start
 * into a handle either way. The `commands` variant carries the difference, a sender when the
 * engine runs and the error when it does not, and `has_audio_output` reads just that.
 */
#include "app/bootstrap/audio_engine_stage.hpp"

#include <mutex>

#include "zuno/core/app/run_stage.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {

EngineStartRequest engine_start_request(const domain::AudioSettings& audio,
                                        std::shared_ptr<zuno::audio::EngineEventSink> sink) {
    EngineStartRequest request;
    request.output_device = audio.output_device;
    request.on_device_lost = static_cast<std::uint8_t>(audio.on_device_lost);
    request.buffer = static_cast<std::uint8_t>(audio.buffer_ms);
    request.sink = std::move(sink);
    return request;
}

std::shared_ptr<zuno::audio::EngineHandle> start_audio_engine(EngineStartRequest request,
                                                              const AudioEngineStarters& starters) {
    auto started = starters.start_engine(std::move(request));
    if (!started) {
        domain::log::warn(kBootstrapTarget, "No usable audio output; playback is unavailable",
                          {{"error", zuno::audio::audio_error_text(started.error())}});
        auto failed = std::make_shared<zuno::audio::EngineHandle>();
        // The error is moved out only here, after the log line has read its text.
        failed->commands =
            std::make_shared<const zuno::audio::AudioError>(std::move(started.error()));
        return failed;
    }
    auto engine = std::move(*started);
    // An empty starter means no watcher, since calling an empty `std::function` throws;
    // `start_engine` gets no such test, so the caller must set it.
    if (starters.start_device_watcher) {
        if (auto watcher = starters.start_device_watcher(*engine)) {
            std::lock_guard lock(engine->threads_lock);
            engine->device_poll.emplace(std::move(*watcher));
        }
    }
    return engine;
}

bool has_audio_output(const zuno::audio::EngineHandle& engine) {
    return std::holds_alternative<zuno::audio::Sender<zuno::audio::EngineCommand>>(engine.commands);
}

}  // namespace zuno::core::app
