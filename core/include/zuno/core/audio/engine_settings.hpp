#pragma once
// The playback and audio settings translated into engine commands. Every command of the group
// is sent each time, changed or not; the engine does not read settings itself. With no engine
// the commands are dropped by the engine link.
#include "zuno/audio/engine.hpp"
#include "zuno/domain/settings/audio.hpp"
#include "zuno/domain/settings/playback.hpp"

namespace zuno::core::queue {
struct PlayQueue;
}

namespace zuno::core::audio {

// SetCrossfade, SetGapless, SetPauseFade, then SetRepeat every time: with crossfade or gapless
// on, the queue's repeat mode as the engine must apply it (read under the queue mutex: none
// while a stop after the track is armed); with both off, none, so that a `one` the engine
// still holds from before cannot keep it looping the track by itself.
void apply_playback_settings_to_engine(const zuno::audio::EngineHandle* engine,
                                       queue::PlayQueue& queue,
                                       const domain::PlaybackSettings& playback);

// SetOutputDevice, SetOutputOptions, SetResamplerQuality, SetReplayGain, SetEqualizer (the
// preset's curve, sent even when the equalizer is off).
void apply_audio_settings_to_engine(const zuno::audio::EngineHandle* engine,
                                    const domain::AudioSettings& audio);

}  // namespace zuno::core::audio
