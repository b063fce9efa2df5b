/*
 * Runs stereo samples through ten peaking filters in series, with gains that glide instead of
 * jumping. Setting targets leaves the current gains alone; the processing loop moves them one step
 * at the start of each block and recomputes the coefficients from the present sample rate. The
 * flat flag links the two: it lets processing return at once, and it stays false until the last
 * band has glided back to 0 dB.
 */
#include "dsp/equalizer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/limiter.hpp"

namespace zuno::audio::dsp {
namespace {

constexpr std::size_t kBlockSamples = 128;  // 64 stereo frames
constexpr float kMaxMoveDb = 0.25f;
constexpr float kSnapDb = 0.0001f;

void pass_through(EqualizerBand& band) {
    band.b0 = 1.0;
    band.b1 = band.b2 = band.a1 = band.a2 = 0.0;
}

void update_band(EqualizerBand& band, double sample_rate) {
    if (band.current_db != band.target_db) {
        const float diff = band.target_db - band.current_db;
        // A change from 0 to 6 dB takes 24 blocks, or 1536 frames. A shorter last block still
        // takes a whole step.
        band.current_db += std::clamp(diff, -kMaxMoveDb, kMaxMoveDb);
        // Rounding can leave the sum just beside the target; landing on it exactly matters because
        // the tests for 0 dB compare for equality.
        if (std::fabs(band.target_db - band.current_db) <= kSnapDb) {
            band.current_db = band.target_db;
        }
    }
    if (band.current_db == 0.0f) {
        pass_through(band);
        // The sample loop skips a band at 0 dB, so its memory would go stale and be heard when the
        // band starts again.
        band.memory.fill(0.0);
        return;
    }
    // At 32000 Hz the limit is 14400 Hz, so the 16000 Hz band passes its input through whatever
    // its gain.
    if (band.frequency >= 0.45 * sample_rate) {
        pass_through(band);
        return;
    }
    // The gain at the centre frequency is A squared, hence 40 and not 20: 12 dB gives A = 1.995
    // and a centre gain of 3.98.
    const double A = std::pow(10.0, band.current_db / 40.0);
    const double w0 = 2.0 * std::numbers::pi * band.frequency / sample_rate;
    const double alpha = std::sin(w0) / (2.0 * std::numbers::sqrt2);
    const double a0 = 1.0 + alpha / A;
    band.b0 = (1.0 + alpha * A) / a0;
    band.b1 = -2.0 * std::cos(w0) / a0;
    band.b2 = (1.0 - alpha * A) / a0;
    band.a1 = band.b1;
    band.a2 = (1.0 - alpha / A) / a0;
}

}  // namespace

EqualizerState::EqualizerState() {
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i].frequency = kEqualizerBands[i];
    }
}

void set_equalizer_targets(EqualizerState& state, const std::array<double, 10>& gains_db,
                           bool enabled) {
    for (std::size_t i = 0; i < state.bands.size(); ++i) {
        const double g = gains_db[i];
        state.bands[i].target_db =
            enabled && std::isfinite(g) ? static_cast<float>(std::clamp(g, -12.0, 12.0)) : 0.0f;
    }
    state.flat = std::all_of(state.bands.begin(), state.bands.end(), [](const auto& b) {
        return b.current_db == 0.0f && b.target_db == 0.0f;
    });
}

void apply_equalizer(EqualizerState& state, std::span<float> samples) {
    if (samples.empty() || state.flat) {
        return;
    }
    for (std::size_t start = 0; start < samples.size(); start += kBlockSamples) {
        bool boost = false;
        bool flat = true;
        for (auto& band : state.bands) {
            update_band(band, state.sample_rate);
            boost = boost || band.current_db > 0.0f;
            flat = flat && band.current_db == 0.0f && band.target_db == 0.0f;
        }
        state.boost = boost;
        state.flat = flat;
        if (flat) {
            return;
        }
        const std::size_t end = std::min(samples.size(), start + kBlockSamples);
        for (std::size_t i = start; i + 1 < end; i += 2) {
            double l = samples[i];
            double r = samples[i + 1];
            for (auto& band : state.bands) {
                if (band.current_db == 0.0f) {
                    continue;
                }
                auto& z = band.memory;
                const double yl = band.b0 * l + z[0];
                // z[0] takes the old z[1], so it must be updated first.
                z[0] = band.b1 * l - band.a1 * yl + z[1];
                z[1] = band.b2 * l - band.a2 * yl;
                const double yr = band.b0 * r + z[2];
                z[2] = band.b1 * r - band.a1 * yr + z[3];
                z[3] = band.b2 * r - band.a2 * yr;
                l = yl;
                r = yr;
            }
            float fl = static_cast<float>(l);
            float fr = static_cast<float>(r);
            if (boost) {
                fl = soft_limit(fl);
                fr = soft_limit(fr);
            }
            samples[i] = sanitize_sample(fl);
            samples[i + 1] = sanitize_sample(fr);
        }
    }
}

}  // namespace zuno::audio::dsp
