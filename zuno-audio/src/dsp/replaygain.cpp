/*
 * Turns a track's stored gains and peaks into one playback gain in dB. The mode and the auto flag
 * choose whether the album or the track pair is tried first; the other pair steps in when the
 * first has no usable gain. Unknown modes give 0 dB.
 */
#include "dsp/replaygain.hpp"

#include <algorithm>
#include <cmath>

namespace zuno::audio::dsp {
namespace {

bool usable_gain(const std::optional<double>& g) {
    return g && std::isfinite(*g) && *g >= -30.0 && *g <= 20.0;
}
bool usable_peak(const std::optional<double>& p) {
    return p && std::isfinite(*p) && *p > 0.0 && *p <= 16.0;
}
float clamp_db(double db) {
    return static_cast<float>(std::clamp(db, -60.0, 24.0));
}

}  // namespace

float replaygain_db(const ReplayGainSettings& settings, const ReplayGainValues& values,
                    std::uint8_t auto_gain_flag) {
    const auto mode = static_cast<ReplayGainMode>(settings.mode);
    if (mode != ReplayGainMode::Track && mode != ReplayGainMode::Album &&
        mode != ReplayGainMode::Auto) {
        return 0.0f;
    }
    const bool prefer_album =
        mode == ReplayGainMode::Album || (mode == ReplayGainMode::Auto && auto_gain_flag != 0);
    struct Pair {
        const std::optional<double>& gain;
        const std::optional<double>& peak;
    };
    const Pair album{values.album_gain_db, values.album_peak};
    const Pair track{values.track_gain_db, values.track_peak};
    const Pair& preferred = prefer_album ? album : track;
    const Pair& other = prefer_album ? track : album;
    // Gain and peak are chosen together, so one pair's peak does not limit the other's gain.
    const Pair* chosen = usable_gain(preferred.gain) ? &preferred
                         : usable_gain(other.gain)   ? &other
                                                     : nullptr;
    if (!chosen) {
        return clamp_db(settings.fallback_db);
    }
    double linear = std::pow(10.0, *chosen->gain / 20.0);
    if (usable_peak(chosen->peak)) {
        // Caps the gain so that the peak reaches at most 1.0, before the preamp is added. A gain
        // of 6 dB with peak 0.8 drops to 1.25, or 1.94 dB; a 3 dB preamp then makes it 4.94 dB.
        linear = std::min(linear, 1.0 / *chosen->peak);
    }
    return clamp_db(20.0 * std::log10(linear) + settings.preamp_db);
}

}  // namespace zuno::audio::dsp
