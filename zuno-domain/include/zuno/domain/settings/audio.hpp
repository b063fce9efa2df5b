/*
 * Groups the audio choices in one comparable value whose member initializers give a usable
 * starting state. Validation is a separate call, since the plain doubles accept any number. The
 * preset lookup sees only the preset and the custom curves, so a caller must consult `eq_enabled`
 * itself.
 */
#pragma once
// The audio settings group: resampler, ReplayGain, equalizer, output device and buffer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class ResamplerQuality : std::uint8_t { Fast, Balanced, High };
enum class ReplayGainMode : std::uint8_t { Off, Track, Album, Auto };
enum class EqPreset : std::uint8_t {
    Flat,
    BassBoost,
    TrebleBoost,
    Vocal,
    Loudness,
    Custom1,
    Custom2,
    Custom3,
};
// The underlying values are positions, not milliseconds: casting Ms50 to an integer gives 2.
enum class BufferMs : std::uint8_t { Auto, Ms20, Ms50, Ms100, Ms200 };
enum class OnDeviceLost : std::uint8_t { Pause, FollowDefault };

using EqCurve = std::array<double, 10>;

struct AudioSettings {
    ResamplerQuality resampler_quality = ResamplerQuality::Balanced;
    ReplayGainMode replay_gain_mode = ReplayGainMode::Off;
    double preamp_db = 0.0;
    double fallback_gain_db = 0.0;
    bool eq_enabled = false;
    EqPreset eq_preset = EqPreset::Flat;
    // One curve for each of Custom1 to Custom3; the braces zero all 30 gains, which would
    // otherwise be indeterminate.
    std::array<EqCurve, 3> eq_custom{};
    std::optional<std::string> output_device;
    BufferMs buffer_ms = BufferMs::Auto;
    OnDeviceLost on_device_lost = OnDeviceLost::Pause;
    // Doubles compare exactly, so a NaN gain makes the settings unequal even to themselves.
    bool operator==(const AudioSettings&) const = default;
};

AudioSettings audio_settings_default();
SettingsCheck validate_audio_settings(const AudioSettings& settings);

// The ten band gains (dB, band 1 first) a preset stands for; custom presets take their curve
// from `eq_custom`.
EqCurve eq_preset_gains(EqPreset preset, const std::array<EqCurve, 3>& eq_custom);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(ResamplerQuality);
ZUNO_WIRE_CHOICE_CODEC(ReplayGainMode);
ZUNO_WIRE_CHOICE_CODEC(EqPreset);
ZUNO_WIRE_CHOICE_CODEC(BufferMs);
ZUNO_WIRE_CHOICE_CODEC(OnDeviceLost);
ZUNO_WIRE_RECORD_CODEC(AudioSettings);

}  // namespace zuno::domain::wire
