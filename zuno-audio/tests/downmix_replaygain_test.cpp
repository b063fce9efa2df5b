// The downmix plan by channel mask and the ReplayGain gain rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/downmix.hpp"
#include "dsp/replaygain.hpp"

namespace zuno::audio::dsp {
namespace {

// One over the square root of two, the weight of about -3 dB given to the centre and back
// channels.
constexpr float s = 0.70710677f;

TEST(DownmixPlan, KindByMask) {
    // The kind is the index of the alternative held by the plan's variant, so reordering the
    // alternatives would break this table.
    struct Case {
        std::uint32_t mask;
        std::size_t kind;  // 0 mono, 1 first two, 2 matrix
        const char* reason;
    };
    // The number of set bits decides first: none or one gives mono, two gives the first two
    // channels, more gives a matrix. The last row is the exception: it has three bits, but a
    // matrix of zeros would be silent, so the first two channels are taken.
    const Case cases[] = {
        {0, 0, "no declared channel: mono"},
        {0x4, 0, "one bit (front centre): mono"},
        {0x3, 1, "front left and right"},
        {0x30, 1, "any two bits: first two, whatever the positions"},
        {0x7, 2, "three channels: matrix"},
        {0x3F, 2, "5.1"},
        {0x8 | (1u << 25) | (1u << 26), 1, "only zero coefficients: first two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(downmix_plan(c.mask).index(), c.kind);
    }
}

TEST(DownmixPlan, FivePointOneIsScaledAndDropsTheLowFrequencies) {
    const auto plan = downmix_plan(0x3F);
    // A reference into the plan, which must therefore stay alive while the coefficients are read.
    // std::get throws if the plan is not a matrix.
    const auto& m = std::get<MatrixPlan>(plan).coefficients;
    ASSERT_EQ(m.size(), 6u);
    const float k = 1.0f / 1.7071068f;  // m = 1 + s + s = 2.414 is capped at 1.7071068
    // One pair for each channel in mask bit order: front left, front right, centre, low
    // frequencies, back left, back right. The first number feeds the left output and the second
    // the right, so the centre goes to both.
    const std::pair<float, float> expected[] = {{k, 0}, {0, k},     {s * k, s * k},
                                                {0, 0}, {s * k, 0}, {0, s * k}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(m[i].first, expected[i].first) << i;
        EXPECT_FLOAT_EQ(m[i].second, expected[i].second) << i;
    }
    // Sum per side 2.414 / 1.707 = 1.414: about 3.01 dB of headroom to make up.
    EXPECT_NEAR(downmix_headroom_db(plan), 3.0103, 1e-3);
    // Mask 0x3 gives a plan without a matrix, for which the headroom is exactly 0.
    EXPECT_EQ(downmix_headroom_db(downmix_plan(0x3)), 0.0f) << "stereo never needs headroom";
}

TEST(DownmixPlan, SmallerLayoutsScaleBySideSums) {
    // L, R, C: each side sums to 1 + s = 1.707, so every coefficient is divided by 1.7071068.
    const auto three = downmix_plan(0x7);
    const auto& m = std::get<MatrixPlan>(three).coefficients;
    // With the divisor the left side adds up to 0.586 + 0.414 = 1, so full scale input on L and C
    // just reaches full scale.
    EXPECT_NEAR(m[0].first, 1.0f / 1.7071068f, 1e-6);
    EXPECT_NEAR(m[2].first, s / 1.7071068f, 1e-6);
    // L, R, LFE: sums of 1 need no scaling, and the LFE channel is dropped.
    const auto lfe = downmix_plan(0xB);
    // Mask 0xB has bits 0, 1 and 3. Coefficients are indexed by channel and not by bit, so the low
    // frequency channel is entry 2, although its bit is 3.
    const auto& q = std::get<MatrixPlan>(lfe).coefficients;
    EXPECT_EQ(q[0], (std::pair<float, float>{1, 0}));
    EXPECT_EQ(q[2], (std::pair<float, float>{0, 0}));
    EXPECT_EQ(downmix_headroom_db(lfe), 0.0f);
}

TEST(ReplayGain, Table) {
    // A broken tag can yield NaN, which compares false with everything, so a range test has to be
    // written in a way that rejects it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::uint8_t mode;
        double preamp, fallback;
        // The order is track gain, track peak, album gain, album peak. A gain and its peak belong
        // together, and each of the four can be missing.
        ReplayGainValues values;
        // Tells mode 3 whether to prefer the album gain; mode 2 takes the album gain even with the
        // flag at 0.
        std::uint8_t album_flag;
        float expected;
        const char* reason;
    };
    // The rows fix the order of the steps: choose a gain, limit it by its peak, add the
    // pre-amplifier, then clamp. For +6 dB with peak 0.9 the limit is 0.915 dB, and 3 dB of
    // pre-amplifier gives 3.915. For 18 dB plus 10 dB the sum of 28 is clamped to 24. The fallback
    // skips the pre-amplifier but not the clamp, so -100 becomes -60.
    const Case cases[] = {
        {0, 6, 3, {-5.0, 0.5, -7.0, 0.5}, 0, 0.0f, "off ignores everything"},
        {7, 6, 3, {-5.0, 0.5, -7.0, 0.5}, 0, 0.0f, "an unknown mode counts as off"},
        {1, 0, 0, {-5.0, 0.5, -7.0, 0.5}, 0, -5.0f, "track mode takes the track gain"},
        {2, 0, 0, {-5.0, 0.5, -7.0, 0.5}, 0, -7.0f, "album mode takes the album gain"},
        {3, 0, 0, {-5.0, 0.5, -7.0, 0.5}, 1, -7.0f, "auto with the album flag prefers album"},
        {3, 0, 0, {-5.0, 0.5, -7.0, 0.5}, 0, -5.0f, "auto without the flag takes track"},
        {1, 0, 0, {std::nullopt, std::nullopt, -7.0, 0.5}, 0, -7.0f, "track mode falls to album"},
        {1,
         2,
         -4,
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         0,
         -4.0f,
         "nothing usable: fallback without the pre-amplifier"},
        {1, 2, -4, {25.0, 0.5, std::nullopt, std::nullopt}, 0, -4.0f, "25 dB is unusable"},
        {1, 2, -4, {nan, 0.5, std::nullopt, std::nullopt}, 0, -4.0f, "NaN is unusable"},
        {1, 0, 0, {-30.0, std::nullopt, std::nullopt, std::nullopt}, 0, -30.0f, "-30 dB is usable"},
        {1,
         0,
         0,
         {6.0, 0.9, std::nullopt, std::nullopt},
         0,
         0.91514945f,
         "+6 dB with peak 0.9 is limited to 20·log10(1/0.9)"},
        {1,
         3,
         0,
         {6.0, 0.9, std::nullopt, std::nullopt},
         0,
         3.91514945f,
         "the pre-amplifier is added after the peak limit"},
        {1, 0, 0, {6.0, 0.0, std::nullopt, std::nullopt}, 0, 6.0f, "peak 0 is unusable: no limit"},
        {1, 0, 0, {6.0, 17.0, std::nullopt, std::nullopt}, 0, 6.0f, "peak above 16 is unusable"},
        {1, 10, 0, {18.0, std::nullopt, std::nullopt, std::nullopt}, 0, 24.0f, "clamped to 24 dB"},
        {1,
         0,
         -100,
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         0,
         -60.0f,
         "fallback clamped to -60 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // The order here is pre-amplifier, fallback, mode, which differs from the order in the
        // table rows.
        ReplayGainSettings settings{c.preamp, c.fallback, c.mode};
        // The logarithm of the peak limit is rounded, so the comparison allows a small difference.
        EXPECT_NEAR(replaygain_db(settings, c.values, c.album_flag), c.expected, 1e-5);
    }
}

}  // namespace
}  // namespace zuno::audio::dsp
