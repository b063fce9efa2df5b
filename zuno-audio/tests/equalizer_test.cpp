// The 10-band equaliser: bit-exact when flat, band moves of 0.25 dB per 64 frames, bands at
// the top of the rate left alone, and the limiter while boosting.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dsp/equalizer.hpp"

namespace zuno::audio::dsp {
namespace {

// Builds interleaved stereo with the same value in both channels, so the vector holds two floats
// per frame: 4096 frames give 8192 samples.
std::vector<float> tone(double freq, double rate, std::size_t frames, float amplitude) {
    std::vector<float> v(2 * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        v[2 * f] = v[2 * f + 1] =
            amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * freq * f / rate));
    }
    return v;
}

TEST(Equalizer, FlatOrDisabledIsBitExact) {
    EqualizerState eq;
    auto samples = tone(1000, 48000, 4096, 0.9f);
    // apply_equalizer works in place, so a copy is needed to compare against.
    const auto original = samples;
    apply_equalizer(eq, samples);
    EXPECT_EQ(samples, original) << "fresh state";
    set_equalizer_targets(eq, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, false);
    apply_equalizer(eq, samples);
    EXPECT_EQ(samples, original) << "disabled gains are all 0";
    EXPECT_TRUE(eq.flat);
}

TEST(Equalizer, DisablingWalksEveryBandBackThenBypasses) {
    EqualizerState eq;
    // From 0, the 1 dB band steps to 0.25 and the -0.6 dB band to -0.25 in the first block. One
    // band above 0 is enough to set boost.
    set_equalizer_targets(eq, {1, 0, 0, 0, 0, 0, 0, 0, 0, -0.6}, true);
    std::vector<float> block(128, 0.1f);
    apply_equalizer(eq, block);  // one 64-frame block: each band moves one step
    EXPECT_FLOAT_EQ(eq.bands[0].current_db, 0.25f);
    EXPECT_FLOAT_EQ(eq.bands[9].current_db, -0.25f);
    EXPECT_TRUE(eq.boost);
    set_equalizer_targets(eq, {1, 0, 0, 0, 0, 0, 0, 0, 0, -0.6}, false);
    // Disabling sets the targets to 0 but leaves the current gains where they are. Bypassing at
    // once would make the level jump, so flat turns true after the next block has walked both
    // bands from 0.25 and -0.25 back to 0.
    EXPECT_FALSE(eq.flat) << "bands still away from 0";
    std::vector<float> next(128, 0.1f);
    apply_equalizer(eq, next);
    EXPECT_FLOAT_EQ(eq.bands[0].current_db, 0.0f);
    EXPECT_FLOAT_EQ(eq.bands[9].current_db, 0.0f);
    EXPECT_TRUE(eq.flat);
    auto after = tone(440, 48000, 512, 0.5f);
    const auto original = after;
    apply_equalizer(eq, after);
    EXPECT_EQ(after, original) << "bypassed once flat";
}

TEST(Equalizer, BandsMoveAtMostAQuarterDecibelPerBlock) {
    EqualizerState eq;
    set_equalizer_targets(eq, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true);
    // 128 floats are 64 stereo frames, one block. Ten blocks at 0.25 dB each reach 2.5 dB of the
    // 12 dB asked for.
    std::vector<float> samples(128 * 10, 0.01f);
    apply_equalizer(eq, samples);  // ten blocks
    EXPECT_FLOAT_EQ(eq.bands[0].current_db, 2.5f);
    set_equalizer_targets(eq, {40, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true);
    EXPECT_EQ(eq.bands[0].target_db, 12.0f) << "targets are clamped to ±12 dB";
}

TEST(Equalizer, TopBandDoesNothingAtThirtyTwoKilohertz) {
    EqualizerState eq;
    // Has to be set before the targets, since the filter coefficients depend on the rate.
    eq.sample_rate = 32000;
    set_equalizer_targets(eq, {0, 0, 0, 0, 0, 0, 0, 0, 0, -12}, true);
    auto samples = tone(12000, 32000, 8192, 0.5f);
    const auto original = samples;
    apply_equalizer(eq, samples);
    // b0 of 1 and a1 of 0 are the values of a filter that passes its input through, although the
    // band has a target of -12 dB.
    EXPECT_EQ(eq.bands[9].b0, 1.0);
    EXPECT_EQ(eq.bands[9].a1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A tolerance is used because a band with a nonzero target means the flat bypass does not
        // apply. Asserting stops at the first bad sample instead of printing thousands.
        ASSERT_NEAR(samples[i], original[i], 1e-7) << i;
    }
}

TEST(Equalizer, BandGainIsHeardAtItsCentre) {
    EqualizerState eq;
    set_equalizer_targets(eq, {0, 0, 0, 0, 0, -12, 0, 0, 0, 0}, true);
    // Let the 1 kHz band reach −12 dB (48 blocks), then measure a 1 kHz tone.
    std::vector<float> warm(128 * 60, 0.0f);
    // Silence moves the gains without leaving a signal in the filters: 12 dB / 0.25 dB is 48
    // blocks, and 60 are supplied.
    apply_equalizer(eq, warm);
    auto samples = tone(1000, 48000, 48000, 0.5f);
    apply_equalizer(eq, samples);
    double energy = 0.0;
    std::size_t count = 0;
    // Index 24000 is frame 12000, so the first quarter second is skipped to let the filter settle.
    // The step of 2 reads one channel, which is enough as both are equal.
    for (std::size_t i = 24000; i < samples.size(); i += 2, ++count) {
        energy += samples[i] * samples[i];
    }
    const double rms = std::sqrt(energy / static_cast<double>(count));
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. At -12 dB that becomes
    // about 0.089.
    EXPECT_NEAR(20 * std::log10(rms / (0.5 / std::sqrt(2.0))), -12.0, 0.1);
}

TEST(Equalizer, BoostIsSoftLimited) {
    EqualizerState eq;
    set_equalizer_targets(eq, {12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, true);
    std::vector<float> warm(128 * 60, 0.0f);
    // Brings the bands to their full 12 dB first. That gain is a factor of about 4, so a 0.9 tone
    // would peak near 3.6 without the limiter.
    apply_equalizer(eq, warm);
    auto samples = tone(1000, 48000, 4800, 0.9f);
    apply_equalizer(eq, samples);
    for (float x : samples) {
        ASSERT_LE(std::fabs(x), 1.0f);
    }
    EXPECT_TRUE(eq.boost);
}

}  // namespace
}  // namespace zuno::audio::dsp
