#pragma once
// The plan that folds any channel layout into stereo, chosen from the channel mask.
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace zuno::audio::dsp {

struct MonoPlan {};
struct FirstTwoPlan {};
// One (left, right) coefficient pair per channel, in mask-bit order from the lowest.
struct MatrixPlan {
    std::vector<std::pair<float, float>> coefficients;
};

using DownmixPlan = std::variant<MonoPlan, FirstTwoPlan, MatrixPlan>;

DownmixPlan downmix_plan(std::uint32_t channel_mask);

// 20·log10(max(1, Σ left, Σ right)) for a matrix plan, 0 for the others.
float downmix_headroom_db(const DownmixPlan& plan);

}  // namespace zuno::audio::dsp
