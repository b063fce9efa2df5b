#pragma once
// The three shared handles every playback step and every next-track feed run works with: the
// engine link, the play queue and the track preparation context.
#include <memory>

#include "zuno/audio/engine.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/queue/queue_model.hpp"

namespace zuno::core::playback {

struct PlaybackLinks {
    std::shared_ptr<zuno::audio::EngineHandle> engine;  // null when no engine was started
    std::shared_ptr<queue::PlayQueue> queue;
    std::shared_ptr<PlaybackContext> context;
};

inline PlaybackLinks playback_links(const ipc::AppState& state) {
    return PlaybackLinks{state.engine, state.queue, state.playback};
}

}  // namespace zuno::core::playback
