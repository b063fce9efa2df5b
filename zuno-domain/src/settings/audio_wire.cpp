// The wire declarations of the types in audio.hpp: their descriptions and codecs.
#include "zuno/domain/settings/audio.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// A Declare specialization holds the wire description of one type: its names, its docs and its
// variants or fields. C++ wants an explicit specialization declared before anything instantiates
// the template for the same type, so it stays above the codec line.
template <>
struct Declare<ResamplerQuality> {
    static const auto& get() {
        // The chain runs on the first call only. C++ initializes a function-local static once,
        // even when several threads arrive together, and later calls get the finished description.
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
        // The reference stays valid because d is static; a plain local would be gone on return.
        // The deduced const auto& spares writing out the builder's type.
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ResamplerQuality)

template <>
struct Declare<ReplayGainMode> {
    static const auto& get() {
        // rename_all works on the quoted name, since an enumerator has no name at run time. "Off"
        // becomes "off", the spelling the docs of replay_gain_mode use. Renaming the enumerator
        // alone leaves the wire name as it is; changing the string changes it.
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

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ReplayGainMode)

template <>
struct Declare<EqPreset> {
    static const auto& get() {
        // CamelCase lowers the first letter here: "BassBoost" becomes "bassBoost" and "Custom1"
        // becomes "custom1", as the docs of eq_custom spell it. A preset is only a name on the
        // wire; the band values of the three custom ones are kept in AudioSettings::eq_custom.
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

ZUNO_WIRE_DEFINE_CHOICE_CODEC(EqPreset)

template <>
struct Declare<BufferMs> {
    static const auto& get() {
        // There is no rename_all because "20" cannot be derived from "Ms20", and a C++ identifier
        // cannot begin with a digit. Each variant spells its own wire name, and a new length needs
        // one too. The names are text, which lets "auto" sit in the same set as "100".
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

ZUNO_WIRE_DEFINE_CHOICE_CODEC(BufferMs)

template <>
struct Declare<OnDeviceLost> {
    static const auto& get() {
        // SnakeCase matters for the two-word variant: "FollowDefault" becomes "follow_default",
        // where CamelCase would give "followDefault". The other choices of the audio settings use
        // CamelCase or explicit names, so the style has to be looked up per type.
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

ZUNO_WIRE_DEFINE_CHOICE_CODEC(OnDeviceLost)

template <>
struct Declare<AudioSettings> {
    using S = AudioSettings;
    static const auto& get() {
        // Each field pairs a member pointer with a snake_case name, which CamelCase turns into the
        // key: "preamp_db" becomes "preampDb". The dB ranges are documentation text; nothing in
        // this chain compares a value with them. In a doc list a comma starts a new entry, while
        // literals with no comma between them join: without the comma after "so the", the text
        // would run on as "thesoft".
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

// Stands after the choices because the record has fields of those types, and their specializations
// must be visible before anything instantiates them.
ZUNO_WIRE_DEFINE_RECORD_CODEC(AudioSettings)

}  // namespace zuno::domain::wire
