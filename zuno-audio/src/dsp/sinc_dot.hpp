#pragma once
// The sinc converter's inner products: weight rows against the left and the right history.
// Two builds of them: one for the x86-64 baseline, one for processors with AVX2 and FMA, chosen
// once when a converter is made.
#include <cstddef>

namespace zuno::audio::dsp {

// One output frame: out[0] = Σ w[m]·a[m], out[1] = Σ w[m]·b[m] over m < n; n is a multiple
// of 8.
using SincDot2 = void (*)(const float* w, const float* a, const float* b, std::size_t n,
                          float* out);
// Four output frames at once, each with its own row and history: out[2i] = w[i]·a[i] and
// out[2i + 1] = w[i]·b[i]. Their sums share one reduction, which is what makes it faster.
using SincDot2x4 = void (*)(const float* const* w, const float* const* a, const float* const* b,
                            std::size_t n, float* out);

struct SincDotBuild {
    SincDot2 one;
    SincDot2x4 four;
};

SincDotBuild baseline_sinc_dot();
// Only on a processor where wide_sinc_dot_supported() holds.
SincDotBuild wide_sinc_dot();
bool wide_sinc_dot_supported();

// The widest build this processor runs.
SincDotBuild best_sinc_dot();

}  // namespace zuno::audio::dsp
