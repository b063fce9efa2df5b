#pragma once
// The gain in dB applied to one track from its ReplayGain values and the settings.
#include <cstdint>
#include <optional>

namespace zuno::audio::dsp {

enum class ReplayGainMode : std::uint8_t { Off = 0, Track = 1, Album = 2, Auto = 3 };

struct ReplayGainSettings {
    double preamp_db = 0.0;
    double fallback_db = 0.0;
    std::uint8_t mode = 0;  // 0 off, 1 track, 2 album, 3 auto; other values count as off
};

struct ReplayGainValues {
    std::optional<double> track_gain_db;
    std::optional<double> track_peak;
    std::optional<double> album_gain_db;
    std::optional<double> album_peak;
};

// Clamped to −60..24 dB.
float replaygain_db(const ReplayGainSettings& settings, const ReplayGainValues& values,
                    std::uint8_t auto_gain_flag);

}  // namespace zuno::audio::dsp
