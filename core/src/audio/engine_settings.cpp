/*
 * Translates the playback and audio settings into engine commands and sends them through
 * `send_to_engine`, which also copes with a null engine. Each call sends the whole group, changed
 * or not, so the caller need not work out what differs.
 */
#include "zuno/core/audio/engine_settings.hpp"

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/queue/engine_repeat.hpp"

namespace zuno::core::audio {

namespace commands = zuno::audio::engine_commands;

void apply_playback_settings_to_engine(const zuno::audio::EngineHandle* engine,
                                       queue::PlayQueue& queue,
                                       const domain::PlaybackSettings& playback) {
    send_to_engine(engine, commands::SetCrossfade{playback.fade_duration_ms, playback.fade_enabled,
                                                  playback.crossfade_same_album});
    send_to_engine(engine, commands::SetGapless{playback.gapless_enabled});
    send_to_engine(engine, commands::SetPauseFade{playback.fade_on_pause_ms});
    // The engine gets the queue's repeat mode only if it may run one track into the next, by fade
    // or gapless. With both off it is told None even while the queue repeats; with either on,
    // `repeat_for_engine` decides.
    const bool joins = playback.fade_enabled || playback.gapless_enabled;
    send_to_engine(engine, commands::SetRepeat{joins ? queue::repeat_for_engine(queue)
                                                     : domain::RepeatMode::None});
}

void apply_audio_settings_to_engine(const zuno::audio::EngineHandle* engine,
                                    const domain::AudioSettings& audio) {
    send_to_engine(engine, commands::SetOutputDevice{audio.output_device});
    send_to_engine(engine,
                   commands::SetOutputOptions{static_cast<std::uint8_t>(audio.on_device_lost),
                                              static_cast<std::uint8_t>(audio.buffer_ms)});
    send_to_engine(
        engine, commands::SetResamplerQuality{static_cast<std::uint8_t>(audio.resampler_quality)});
    send_to_engine(engine,
                   commands::SetReplayGain{audio.preamp_db, audio.fallback_gain_db,
                                           static_cast<std::uint8_t>(audio.replay_gain_mode)});
    // The gains are resolved from the preset and the custom bands here and sent even when the
    // equalizer is off, with the enabled flag beside them.
    send_to_engine(engine,
                   commands::SetEqualizer{domain::eq_preset_gains(audio.eq_preset, audio.eq_custom),
                                          audio.eq_enabled});
}

}  // namespace zuno::core::audio
