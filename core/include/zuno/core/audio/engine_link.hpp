#pragma once
// The engine link as playback control holds it: a shared handle that is null when no engine
// was started at all (a headless program), besides the landed handle that holds either a
// running engine or the error of its failed start. Every sender of playback control goes
// through these, so that a missing engine reads as an unavailable one.
#include <expected>

#include "zuno/audio/engine.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::queue {
struct PlayQueue;
}

namespace zuno::core::audio {

// Fire and forget; with no engine the command is dropped with the engine's own DEBUG line.
void send_to_engine(const zuno::audio::EngineHandle* engine, zuno::audio::EngineCommand command);

// The engine's state with the position taken now; the defaults with no engine.
zuno::audio::EngineState engine_snapshot(const zuno::audio::EngineHandle* engine);

// The running engine's command sender, or the error a caller that needs the engine answers
// with: "The audio engine is unavailable" (no engine, or its failed start). A closed channel
// is the caller's to find (`Sender::is_closed`, or a failed send).
std::expected<const zuno::audio::Sender<zuno::audio::EngineCommand>*, domain::AppError>
engine_sender(const zuno::audio::EngineHandle* engine);

// The error of an engine whose thread has ended: "The audio engine has stopped".
domain::AppError engine_stopped_error();

// `Load` through the engine's sender itself, so that the caller learns why it could not go:
// "The audio engine is unavailable" (no engine, or its failed start) or "The audio engine has
// stopped" (its channel is closed).
std::expected<void, domain::AppError> send_load(const zuno::audio::EngineHandle* engine,
                                                zuno::audio::TrackSpec spec);

// Whether the engine prepares following tracks itself: gapless playback or crossfading on.
inline bool engine_joins_tracks(const zuno::audio::EngineState& state) {
    return state.gapless || state.crossfade;
}

// `SetRepeat` with the queue's repeat mode as the engine must apply it (`repeat_for_engine`),
// sent only while the engine's snapshot says it joins tracks.
void send_repeat_when_joining(const zuno::audio::EngineHandle* engine, queue::PlayQueue& queue);

}  // namespace zuno::core::audio
