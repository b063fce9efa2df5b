/*
 * Reaches the audio engine through a handle that may be null, so callers need no check of their
 * own. Commands sent with `send_to_engine` are fire and forget, and snapshots fall back to a
 * default state. `send_load` goes through `engine_sender` instead, because its caller has to learn
 * that the track will not be loaded.
 */
#include "zuno/core/audio/engine_link.hpp"

#include <memory>

#include "zuno/core/queue/engine_repeat.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::audio {
namespace {

namespace commands = zuno::audio::engine_commands;

// The error a program without any engine answers with: an engine that is unavailable because
// no output was there to start it on.
zuno::audio::AudioError no_engine() {
    return zuno::audio::unavailable(std::make_shared<const zuno::audio::AudioError>(
        zuno::audio::audio_errors::NoOutputDevice{}));
}

}  // namespace

void send_to_engine(const zuno::audio::EngineHandle* engine, zuno::audio::EngineCommand command) {
    if (engine == nullptr) {
        // Shutdown without an engine has nothing left to do, so it is not even logged.
        if (!std::holds_alternative<commands::Shutdown>(command)) {
            domain::log::debug("zuno_lib::audio", "audio command ignored",
                               {{"error", zuno::audio::audio_error_debug(no_engine())}});
        }
        return;
    }
    zuno::audio::send_engine_command(*engine, std::move(command));
}

zuno::audio::EngineState engine_snapshot(const zuno::audio::EngineHandle* engine) {
    if (engine == nullptr) {
        return zuno::audio::EngineState{};
    }
    return zuno::audio::engine_state_snapshot(*engine);
}

// The handle's `commands` holds either the error that kept the engine from starting or the sender.
// The pointer returned on success points into the handle and is valid no longer than it.
std::expected<const zuno::audio::Sender<zuno::audio::EngineCommand>*, domain::AppError>
engine_sender(const zuno::audio::EngineHandle* engine) {
    if (engine == nullptr) {
        return std::unexpected(zuno::audio::to_app_error(no_engine()));
    }
    if (const auto* failed = std::get_if<zuno::audio::SharedAudioError>(&engine->commands)) {
        return std::unexpected(zuno::audio::to_app_error(zuno::audio::unavailable(*failed)));
    }
    return &std::get<zuno::audio::Sender<zuno::audio::EngineCommand>>(engine->commands);
}

domain::AppError engine_stopped_error() {
    return zuno::audio::to_app_error(zuno::audio::audio_errors::EngineStopped{});
}

std::expected<void, domain::AppError> send_load(const zuno::audio::EngineHandle* engine,
                                                zuno::audio::TrackSpec spec) {
    auto sender = engine_sender(engine);
    if (!sender) {
        return std::unexpected(std::move(sender.error()));
    }
    // A send that returns false is reported as a stopped engine, distinct from one that was absent
    // or failed to start.
    if (!(*sender)->send(commands::Load{std::move(spec)})) {
        return std::unexpected(engine_stopped_error());
    }
    return {};
}

void send_repeat_when_joining(const zuno::audio::EngineHandle* engine, queue::PlayQueue& queue) {
    // Decided on a snapshot: an engine that does not join tracks is sent nothing and keeps the
    // repeat mode it has.
    if (!engine_joins_tracks(engine_snapshot(engine))) {
        return;
    }
    send_to_engine(engine, commands::SetRepeat{queue::repeat_for_engine(queue)});
}

}  // namespace zuno::core::audio
