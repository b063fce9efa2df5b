/*
 * Picks how a channel layout becomes stereo and measures how far the mix can exceed full scale.
 * Masks with three or more channels get a table-driven matrix, scaled as a whole; the headroom
 * function reads it after scaling, so it reports only the excess that is left.
 */
#include "dsp/downmix.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace zuno::audio::dsp {
namespace {

constexpr float s = 0.70710677f;  // 1/√2 in single precision

// Coefficients by channel position (bit of the mask); positions 25 and up give (0, 0).
constexpr std::array<std::pair<float, float>, 25> kPositions = {{
    {1, 0}, {0, 1}, {s, s}, {0, 0}, {s, 0}, {0, s}, {1, 0}, {0, 1}, {s, s},
    {s, 0}, {0, s}, {s, s}, {1, 0}, {s, s}, {0, 1}, {s, 0}, {s, s}, {0, s},
    {s, 0}, {0, s}, {1, 0}, {0, 1}, {1, 0}, {s, s}, {0, 1},
}};

}  // namespace

DownmixPlan downmix_plan(std::uint32_t channel_mask) {
    const int bits = std::popcount(channel_mask);
    if (bits < 2) {
        return MonoPlan{};
    }
    if (bits == 2) {
        return FirstTwoPlan{};
    }
    MatrixPlan plan;
    float left_sum = 0.0f;
    float right_sum = 0.0f;
    for (unsigned bit = 0; bit < 32; ++bit) {
        if ((channel_mask & (1u << bit)) == 0) {
            continue;
        }
        // Zero pairs are stored too, so that entry n stays with the n-th set bit.
        const auto pair = bit < kPositions.size() ? kPositions[bit] : std::pair{0.0f, 0.0f};
        plan.coefficients.push_back(pair);
        left_sum += pair.first;
        right_sum += pair.second;
    }
    if (left_sum == 0.0f && right_sum == 0.0f) {
        return FirstTwoPlan{};
    }
    const float m = std::max(left_sum, right_sum);
    // The divisor stays within 1 to 1.7071068: small sums are not raised, large ones keep some
    // excess. Mask 0x3F sums to 2.414 per side, is scaled by 0.586 and ends at 1.414, about 3 dB
    // of headroom.
    const float scale = 1.0f / std::min(1.7071068f, std::max(1.0f, m));
    for (auto& [l, r] : plan.coefficients) {
        l *= scale;
        r *= scale;
    }
    return plan;
}

float downmix_headroom_db(const DownmixPlan& plan) {
    const auto* matrix = std::get_if<MatrixPlan>(&plan);
    if (!matrix || matrix->coefficients.empty()) {
        return 0.0f;
    }
    float left_sum = 0.0f;
    float right_sum = 0.0f;
    for (const auto& [l, r] : matrix->coefficients) {
        left_sum += l;
        right_sum += r;
    }
    return 20.0f * std::log10(std::max({1.0f, left_sum, right_sum}));
}

}  // namespace zuno::audio::dsp
