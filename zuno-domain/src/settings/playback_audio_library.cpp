/*
 * Supplies the default values of the playback, audio and library settings and checks new values
 * against their limits. Each validator goes through its fields in a fixed order and stops at the
 * first bad one, returning the group, the field's wire name and a message; an empty result means
 * that the group is valid. Nothing is clamped or repaired. The equalizer presets are turned into
 * gain curves here too, with the custom ones taken from the audio settings.
 */
#include <cmath>

#include <fmt/format.h>

#include "zuno/domain/settings/audio.hpp"
#include "zuno/domain/settings/library.hpp"
#include "zuno/domain/settings/playback.hpp"
#include "zuno/domain/settings/text_rules.hpp"

namespace zuno::domain {

namespace {

using settings_text::code_points;
using settings_text::has_control;

// `field` is the camelCase wire key, not the C++ member name, so it has to match what the wire
// declaration produces.
SettingsCheck fail(SettingsGroup group, std::string message, std::string_view field) {
    return std::unexpected(InvalidSetting{std::move(message), std::string(field), group});
}

std::string between(std::uint32_t low, std::uint32_t high) {
    return fmt::format("must be between {} and {}", low, high);
}

constexpr double kMaxGainDb = 12.0;

// The finite test rejects NaN and infinity; both ends count as valid, so -12.0 and 12.0 pass and
// 12.1 fails.
bool gain_ok(double gain) {
    return std::isfinite(gain) && std::fabs(gain) <= kMaxGainDb;
}

}  // namespace

PlaybackSettings playback_settings_default() {
    return PlaybackSettings{};
}

SettingsCheck validate_playback_settings(const PlaybackSettings& s) {
    constexpr auto group = SettingsGroup::Playback;
    // Checked even while `fade_enabled` is off, so the stored length is usable as soon as fading
    // is turned on.
    if (s.fade_duration_ms < 500 || s.fade_duration_ms > 12000) {
        return fail(group, between(500, 12000), "fadeDurationMs");
    }
    // Zero passes: it is the value that turns this fade off.
    if (s.fade_on_pause_ms > 1000) {
        return fail(group, "must be at most 1000", "fadeOnPauseMs");
    }
    if (s.sleep_fade_ms > 120000) {
        return fail(group, "must be at most 120000", "sleepFadeMs");
    }
    return {};
}

AudioSettings audio_settings_default() {
    return AudioSettings{};
}

SettingsCheck validate_audio_settings(const AudioSettings& s) {
    constexpr auto group = SettingsGroup::Audio;
    // The limits are literals here, so a change to kMaxGainDb needs the same change in this text.
    const std::string gain_message = fmt::format("must be between -{} and {} dB", 12, 12);
    if (!gain_ok(s.preamp_db)) {
        return fail(group, gain_message, "preampDb");
    }
    if (!gain_ok(s.fallback_gain_db)) {
        return fail(group, gain_message, "fallbackGainDb");
    }
    for (const auto& curve : s.eq_custom) {
        for (double gain : curve) {
            if (!gain_ok(gain)) {
                return fail(group, gain_message, "eqCustom");
            }
        }
    }
    if (s.output_device) {
        const std::string& name = *s.output_device;
        // The length is counted in code points, not bytes, so a name in a non-Latin script gets
        // the same 256 characters. An unset device skips the check.
        if (name.empty() || code_points(name) > 256 || has_control(name)) {
            return fail(group, "a device name is 1 to 256 characters, no control characters",
                        "outputDevice");
        }
    }
    return {};
}

// Custom curves come back as stored; their limits are checked in validate_audio_settings, not
// here.
EqCurve eq_preset_gains(EqPreset preset, const std::array<EqCurve, 3>& eq_custom) {
    switch (preset) {
        case EqPreset::Flat:
            return EqCurve{};
        case EqPreset::BassBoost:
            return EqCurve{6, 5, 4, 2, 0, 0, 0, 0, 0, 0};
        case EqPreset::TrebleBoost:
            return EqCurve{0, 0, 0, 0, 0, 0, 2, 4, 5, 6};
        case EqPreset::Vocal:
            return EqCurve{-2, -2, -1, 1, 3, 3, 3, 1, 0, -1};
        case EqPreset::Loudness:
            return EqCurve{5, 4, 2, 0, -1, -1, 0, 2, 4, 5};
        case EqPreset::Custom1:
            return eq_custom[0];
        case EqPreset::Custom2:
            return eq_custom[1];
        case EqPreset::Custom3:
            return eq_custom[2];
    }
    // Reached only by a value outside the enumerators; it gets the same curve as Flat.
    return EqCurve{};
}

std::vector<std::string> default_artist_separators() {
    return {";", " / "};
}

LibrarySettings library_settings_default() {
    return LibrarySettings{};
}

SettingsCheck validate_library_settings(const LibrarySettings& s) {
    constexpr auto group = SettingsGroup::Library;
    if (s.cover_cache_mb < 50 || s.cover_cache_mb > 20000) {
        return fail(group, between(50, 20000), "coverCacheMb");
    }
    if (s.ledger_snapshots_keep < 1 || s.ledger_snapshots_keep > 365) {
        return fail(group, between(1, 365), "ledgerSnapshotsKeep");
    }
    // An empty list is valid. More than 8 entries skip the loop, and the first bad entry ends it.
    // " / " passes with 3 characters, while a lone space fails as blank.
    bool separators_ok = s.artist_separators.size() <= 8;
    for (std::size_t i = 0; separators_ok && i < s.artist_separators.size(); ++i) {
        const std::string& sep = s.artist_separators[i];
        separators_ok =
            !settings_text::is_blank(sep) && code_points(sep) <= 16 && !has_control(sep);
    }
    if (!separators_ok) {
        return fail(group,
                    "at most 8 separators of 1 to 16 characters, not blank, no control characters",
                    "artistSeparators");
    }
    // No path at all is valid, an empty one is not. The length limit counts bytes here, and a NUL
    // would cut the path short in C-style file calls.
    if (s.path &&
        (s.path->empty() || s.path->size() > 4096 || s.path->find('\0') != std::string::npos)) {
        return fail(group, "must be a non-empty path without NUL bytes", "path");
    }
    return {};
}

}  // namespace zuno::domain
