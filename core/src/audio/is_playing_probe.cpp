/*
 * Makes a probe that shares ownership of the engine handle and takes a fresh snapshot whenever it
 * is called.
 */
#include "zuno/core/audio/is_playing_probe.hpp"

#include "zuno/core/audio/engine_link.hpp"

namespace zuno::core::audio {

IsPlayingProbe is_playing_probe(std::shared_ptr<const zuno::audio::EngineHandle> engine) {
    return [engine = std::move(engine)] {
        return engine_snapshot(engine.get()).status == domain::PlaybackStatus::Playing;
    };
}

}  // namespace zuno::core::audio
