#pragma once
// The audio settings group: resampler, ReplayGain, equalizer, output device and buffer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/wire/wire.hpp"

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
    std::array<EqCurve, 3> eq_custom{};
    std::optional<std::string> output_device;
    BufferMs buffer_ms = BufferMs::Auto;
    OnDeviceLost on_device_lost = OnDeviceLost::Pause;
    bool operator==(const AudioSettings&) const = default;
};

AudioSettings audio_settings_default();
SettingsCheck validate_audio_settings(const AudioSettings& settings);

// The ten band gains (dB, band 1 first) a preset stands for; custom presets take their curve
// from `eq_custom`.
EqCurve eq_preset_gains(EqPreset preset, const std::array<EqCurve, 3>& eq_custom);

}  // namespace zuno::domain

namespace zuno::domain::wire {

template <>
struct Declare<ResamplerQuality> {
    static const auto& get() {
        static const auto d =
            choice<ResamplerQuality>("ResamplerQuality", "zuno_domain::settings")
                .doc({"How much work the sample-rate converter spends per frame."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(ResamplerQuality::Fast, "Fast")
                        .doc({"Cubic interpolation: cheapest, some aliasing on bright "
                              "material."}),
                    variant(ResamplerQuality::Balanced, "Balanced")
                        .doc({"Windowed sinc, 128 taps: aliasing below -90 dB."}),
                    variant(ResamplerQuality::High, "High").doc({"Windowed sinc, 256 taps."}),
                });
        return d;
    }
};

template <>
struct Declare<ReplayGainMode> {
    static const auto& get() {
        static const auto d =
            choice<ReplayGainMode>("ReplayGainMode", "zuno_domain::settings")
                .doc({"Which loudness tag evens out the volume between tracks."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(ReplayGainMode::Off, "Off")
                        .doc({"No volume adjustment: the file plays as it was mastered."}),
                    variant(ReplayGainMode::Track, "Track")
                        .doc({"Each track is brought to the same loudness."}),
                    variant(ReplayGainMode::Album, "Album")
                        .doc({"Albums keep their own dynamics: every track gets the album's "
                              "gain."}),
                    variant(ReplayGainMode::Auto, "Auto")
                        .doc({"Album gain while playing an album, track gain otherwise."}),
                });
        return d;
    }
};

template <>
struct Declare<EqPreset> {
    static const auto& get() {
        static const auto d =
            choice<EqPreset>("EqPreset", "zuno_domain::settings")
                .doc({"A named equalizer curve. The three `Custom` presets are stored with the "
                      "settings."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(EqPreset::Flat, "Flat"),
                    variant(EqPreset::BassBoost, "BassBoost"),
                    variant(EqPreset::TrebleBoost, "TrebleBoost"),
                    variant(EqPreset::Vocal, "Vocal"),
                    variant(EqPreset::Loudness, "Loudness"),
                    variant(EqPreset::Custom1, "Custom1"),
                    variant(EqPreset::Custom2, "Custom2"),
                    variant(EqPreset::Custom3, "Custom3"),
                });
        return d;
    }
};

template <>
struct Declare<BufferMs> {
    static const auto& get() {
        static const auto d =
            choice<BufferMs>("BufferMs", "zuno_domain::settings")
                .doc({"The device buffer length, in milliseconds."})
                .variants({
                    variant(BufferMs::Auto, "Auto").wire_name("auto").doc({"The system's choice."}),
                    variant(BufferMs::Ms20, "Ms20").wire_name("20"),
                    variant(BufferMs::Ms50, "Ms50").wire_name("50"),
                    variant(BufferMs::Ms100, "Ms100").wire_name("100"),
                    variant(BufferMs::Ms200, "Ms200").wire_name("200"),
                });
        return d;
    }
};

template <>
struct Declare<OnDeviceLost> {
    static const auto& get() {
        static const auto d =
            choice<OnDeviceLost>("OnDeviceLost", "zuno_domain::settings")
                .doc({"What playback does when its output device disappears."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(OnDeviceLost::Pause, "Pause")
                        .doc({"Pause, and stay paused (headphones unplugged: music does not jump "
                              "to the speakers)."}),
                    variant(OnDeviceLost::FollowDefault, "FollowDefault")
                        .doc({"Carry on from the same place on the system default device."}),
                });
        return d;
    }
};

template <>
struct Declare<AudioSettings> {
    using S = AudioSettings;
    static const auto& get() {
        static const auto d =
            record<S>("AudioSettings", "zuno_domain::settings")
                .rename_all(Rename::CamelCase)
                .defaults(audio_settings_default)
                .fields(
                    field(&S::resampler_quality, "resampler_quality")
                        .doc({"Sample-rate converter quality; applies from the next track."}),
                    field(&S::replay_gain_mode, "replay_gain_mode")
                        .doc({"Which ReplayGain tag evens out the volume; `off` leaves files "
                              "untouched."}),
                    field(&S::preamp_db, "preamp_db")
                        .doc({"Added to the ReplayGain of a tagged track, in dB (`-12..=12`). A "
                              "boost can clip, so the",
                              "soft limiter guards the sum."}),
                    field(&S::fallback_gain_db, "fallback_gain_db")
                        .doc({"The gain of a track with no ReplayGain tag, in dB (`-12..=12`), "
                              "while ReplayGain is on."}),
                    field(&S::eq_enabled, "eq_enabled")
                        .doc({"The equalizer is in the signal path."}),
                    field(&S::eq_preset, "eq_preset").doc({"The curve the equalizer follows."}),
                    field(&S::eq_custom, "eq_custom")
                        .doc({"What `custom1`..`custom3` hold, in dB per band (`-12..=12`). "
                              "Editing a band of a built-in",
                              "preset in the UI copies it into a custom slot first."}),
                    field(&S::output_device, "output_device")
                        .doc({"The output device by its system name; `None` follows the system "
                              "default device. A named",
                              "device that is not there when Zuno starts is replaced by the "
                              "default one (the choice is kept",
                              "for when it comes back)."}),
                    field(&S::buffer_ms, "buffer_ms")
                        .doc({"How much audio the device is handed at a time: more is safer "
                              "against dropouts, less",
                              "answers a pause or a seek sooner. `auto` leaves it to the "
                              "system."}),
                    field(&S::on_device_lost, "on_device_lost")
                        .doc({"What to do when the device in use goes away (unplugged, switched "
                              "off)."}));
        return d;
    }
};

}  // namespace zuno::domain::wire
