#include "zuno/core/audio/engine_settings.hpp"

namespace zuno::core::audio {

namespace commands = zuno::audio::engine_commands;
using zuno::audio::send_engine_command;

void apply_playback_settings_to_engine(const zuno::audio::EngineHandle& engine,
                                       const domain::PlaybackSettings& playback,
                                       domain::RepeatMode queue_repeat) {
    send_engine_command(engine,
                        commands::SetCrossfade{playback.fade_duration_ms, playback.fade_enabled,
                                               playback.crossfade_same_album});
    send_engine_command(engine, commands::SetGapless{playback.gapless_enabled});
    send_engine_command(engine, commands::SetPauseFade{playback.fade_on_pause_ms});
    if (playback.fade_enabled || playback.gapless_enabled) {
        send_engine_command(engine, commands::SetRepeat{queue_repeat});
    }
}

void apply_audio_settings_to_engine(const zuno::audio::EngineHandle& engine,
                                    const domain::AudioSettings& audio) {
    send_engine_command(engine, commands::SetOutputDevice{audio.output_device});
    send_engine_command(engine,
                        commands::SetOutputOptions{static_cast<std::uint8_t>(audio.on_device_lost),
                                                   static_cast<std::uint8_t>(audio.buffer_ms)});
    send_engine_command(
        engine, commands::SetResamplerQuality{static_cast<std::uint8_t>(audio.resampler_quality)});
    send_engine_command(engine,
                        commands::SetReplayGain{audio.preamp_db, audio.fallback_gain_db,
                                                static_cast<std::uint8_t>(audio.replay_gain_mode)});
    send_engine_command(
        engine, commands::SetEqualizer{domain::eq_preset_gains(audio.eq_preset, audio.eq_custom),
                                       audio.eq_enabled});
}

}  // namespace zuno::core::audio
