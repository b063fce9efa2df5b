// The converter's inner products, one frame and four at once, in both builds, against a plain
// double-precision sum.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dsp/sinc_dot.hpp"

namespace zuno::audio::dsp {
namespace {

// The test multiplies weight rows by random samples through each supported build and compares the
// results with scalar_dot. Each call takes one row and two sample streams and gives a pair of
// sums, and the batched call does this for four independent frames. Lengths and offsets are swept
// together, so that every length meets every starting position within eight floats.
struct NamedDotBuild {
    const char* name;
    SincDotBuild build;
    bool supported;
};

// A weight row shaped like a kernel row (large in the middle, of both signs), placed
// `offset` floats into its storage so that loads meet every misalignment.
std::vector<float> kernel_like_row(std::size_t n, std::size_t offset) {
    std::vector<float> w(n + offset);
    for (std::size_t m = 0; m < n; ++m) {
        const double x = (static_cast<double>(m) - n / 2.0) / 4.0;
        w[offset + m] =
            static_cast<float>((x == 0.0 ? 1.0 : std::sin(x) / x) * 4.0 / static_cast<double>(n));
    }
    return w;
}

double scalar_dot(const float* w, const float* x, std::size_t n) {
    double sum = 0.0;
    for (std::size_t m = 0; m < n; ++m) {
        // Widening before the multiplication keeps each product exact, since two 24-bit
        // significands fit in a double's 53 bits. Only the additions round.
        sum += static_cast<double>(w[m]) * x[m];
    }
    return sum;
}

// Every row length the converter can be built with up to 264, at every misalignment.
TEST(SincDot, BothBuildsMatchAScalarSumWithinOneMillionth) {
    const NamedDotBuild builds[] = {{"baseline", baseline_sinc_dot(), true},
                                    {"wide", wide_sinc_dot(), wide_sinc_dot_supported()}};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (const NamedDotBuild& build : builds) {
        if (!build.supported) {
            continue;
        }
        for (std::size_t n = 8; n <= 264; n += 8) {
            for (std::size_t offset = 0; offset < 8; ++offset) {
                std::vector<std::vector<float>> w, a, b;
                for (std::size_t i = 0; i < 4; ++i) {
                    w.push_back(kernel_like_row(n, (offset + i) % 8));
                    a.emplace_back(n + offset + 3);
                    b.emplace_back(n + offset + 5);
                    for (auto& v : a.back()) {
                        v = sample(random);
                    }
                    for (auto& v : b.back()) {
                        v = sample(random);
                    }
                }
                const float* rows[4];
                const float* from_a[4];
                const float* from_b[4];
                for (std::size_t i = 0; i < 4; ++i) {
                    rows[i] = w[i].data() + (offset + i) % 8;
                    // The extra 3 and 5 floats give the two streams alignments that differ from
                    // each other and from the row. Each range of n floats ends exactly where its
                    // vector ends, so a kernel must not read past n.
                    from_a[i] = a[i].data() + offset + 3;
                    from_b[i] = b[i].data() + offset + 5;
                }
                float one[2];
                build.build.one(rows[0], from_a[0], from_b[0], n, one);
                EXPECT_NEAR(one[0], scalar_dot(rows[0], from_a[0], n), 1e-6)
                    << build.name << " one frame, n=" << n << " +" << offset;
                EXPECT_NEAR(one[1], scalar_dot(rows[0], from_b[0], n), 1e-6)
                    << build.name << " one frame, n=" << n << " +" << offset;
                // Results are interleaved by frame: frame i puts its first stream at 2 * i and its
                // second at 2 * i + 1.
                float four[8];
                build.build.four(rows, from_a, from_b, n, four);
                for (std::size_t i = 0; i < 4; ++i) {
                    EXPECT_NEAR(four[2 * i], scalar_dot(rows[i], from_a[i], n), 1e-6)
                        << build.name << " frame " << i << " of four, n=" << n << " +" << offset;
                    EXPECT_NEAR(four[2 * i + 1], scalar_dot(rows[i], from_b[i], n), 1e-6)
                        << build.name << " frame " << i << " of four, n=" << n << " +" << offset;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zuno::audio::dsp
