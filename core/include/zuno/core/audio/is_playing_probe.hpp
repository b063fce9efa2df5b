#pragma once
// The is-playing probe: a callable over the engine link that answers, each time it is called,
// whether the engine's state snapshot says `Playing` (false with no engine). Background work
// that must not compete with playback waits while it answers true.
#include <functional>
#include <memory>

#include "zuno/audio/engine.hpp"

namespace zuno::core::audio {

using IsPlayingProbe = std::function<bool()>;

IsPlayingProbe is_playing_probe(std::shared_ptr<const zuno::audio::EngineHandle> engine);

}  // namespace zuno::core::audio
