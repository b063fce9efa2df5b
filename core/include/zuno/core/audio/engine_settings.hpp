#pragma once
// The playback and audio settings translated into engine commands. Every command of the group
// is sent each time, changed or not; the engine does not read settings itself.
#include "zuno/audio/engine.hpp"
#include "zuno/domain/settings/audio.hpp"
#include "zuno/domain/settings/playback.hpp"

namespace zuno::core::audio {

// SetCrossfade, SetGapless, SetPauseFade, then, only with crossfade or gapless on, SetRepeat
// with `queue_repeat` (the queue's effective repeat mode: none while a stop is armed).
void apply_playback_settings_to_engine(const zuno::audio::EngineHandle& engine,
                                       const domain::PlaybackSettings& playback,
                                       domain::RepeatMode queue_repeat);

// SetOutputDevice, SetOutputOptions, SetResamplerQuality, SetReplayGain, SetEqualizer (the
// preset's curve, sent even when the equalizer is off).
void apply_audio_settings_to_engine(const zuno::audio::EngineHandle& engine,
                                    const domain::AudioSettings& audio);

}  // namespace zuno::core::audio
