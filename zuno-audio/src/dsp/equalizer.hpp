#pragma once
// The 10-band peaking equaliser applied to every chunk before it enters the ring. Band gains
// move toward their targets by at most 0.25 dB per 64-frame block; flat bands cost nothing.
#include <array>
#include <cstdint>
#include <span>

namespace zuno::audio::dsp {

inline constexpr std::array<double, 10> kEqualizerBands = {31,   62,   125,  250,  500,
                                                           1000, 2000, 4000, 8000, 16000};

struct EqualizerBand {
    std::array<double, 4> memory{};  // z1, z2 of the left channel, then of the right
    double frequency = 0.0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    float current_db = 0.0f;
    float target_db = 0.0f;
};

struct EqualizerState {
    EqualizerState();
    std::array<EqualizerBand, 10> bands;
    double sample_rate = 48000.0;
    bool boost = false;
    bool flat = true;
};

// New targets: each gain clamped to −12..12 dB (non-finite counts as 0), all 0 when disabled.
void set_equalizer_targets(EqualizerState& state, const std::array<double, 10>& gains_db,
                           bool enabled);

// In place on interleaved stereo samples.
void apply_equalizer(EqualizerState& state, std::span<float> samples);

}  // namespace zuno::audio::dsp
