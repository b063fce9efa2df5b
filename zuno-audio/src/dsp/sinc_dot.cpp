#include "dsp/sinc_dot.hpp"

namespace zuno::audio::dsp {
namespace {

// Vector types of GCC: arithmetic on them compiles to the target's vector instructions; the
// unaligned variants load from any float address. Helpers take pointers, never vectors: an
// 8-lane vector argument would have a different calling convention in the baseline build.
using Float4 = float __attribute__((vector_size(16)));
using Float4Unaligned = float __attribute__((vector_size(16), aligned(4), may_alias));
using Float8 = float __attribute__((vector_size(32)));
using Float8Unaligned = float __attribute__((vector_size(32), aligned(4), may_alias));

template <typename V, typename VU>
[[gnu::always_inline]] inline void load(V& v, const float* p) {
    v = *reinterpret_cast<const VU*>(p);
}

// Pairwise sums of neighbouring lanes of x, then of y, interleaved by 128-bit half as the
// processor's horizontal add gives them.
template <typename V>
[[gnu::always_inline]] inline void pair_sums(const V& x, const V& y, V& out) {
    if constexpr (sizeof(V) == 16) {
        out = __builtin_shufflevector(x, y, 0, 2, 4, 6) + __builtin_shufflevector(x, y, 1, 3, 5, 7);
    } else {
        out = __builtin_shufflevector(x, y, 0, 2, 8, 10, 4, 6, 12, 14) +
              __builtin_shufflevector(x, y, 1, 3, 9, 11, 5, 7, 13, 15);
    }
}

// The eight lane totals of v[0..7], in order, written to out.
template <typename V>
[[gnu::always_inline]] inline void totals8(const V* v, float* out) {
    V h0, h1, h2, h3;
    pair_sums(v[0], v[1], h0);
    pair_sums(v[2], v[3], h1);
    pair_sums(v[4], v[5], h2);
    pair_sums(v[6], v[7], h3);
    V q0, q1;
    pair_sums(h0, h1, q0);
    pair_sums(h2, h3, q1);
    if constexpr (sizeof(V) == 16) {
        // Each lane of q0 is one whole total of v[0..3], of q1 one of v[4..7].
        for (int k = 0; k < 4; ++k) {
            out[k] = q0[k];
            out[4 + k] = q1[k];
        }
    } else {
        // The low and high halves of q0 hold halves of the totals of v[0..3].
        const V t = __builtin_shufflevector(q0, q1, 0, 1, 2, 3, 8, 9, 10, 11) +
                    __builtin_shufflevector(q0, q1, 4, 5, 6, 7, 12, 13, 14, 15);
        for (int k = 0; k < 8; ++k) {
            out[k] = t[k];
        }
    }
}

// One frame: four independent accumulators per channel keep eight chains of multiply-adds in
// flight, all in registers for the whole row.
template <typename V, typename VU>
[[gnu::always_inline]] inline void dot2_body(const float* w, const float* a, const float* b,
                                             std::size_t n, float* out) {
    constexpr std::size_t kLanes = sizeof(V) / sizeof(float);
    V acc[8] = {};
    std::size_t m = 0;
    for (; m + 4 * kLanes <= n; m += 4 * kLanes) {
        for (std::size_t k = 0; k < 4; ++k) {
            V wk, ak, bk;
            load<V, VU>(wk, w + m + k * kLanes);
            load<V, VU>(ak, a + m + k * kLanes);
            load<V, VU>(bk, b + m + k * kLanes);
            acc[2 * k] += wk * ak;
            acc[2 * k + 1] += wk * bk;
        }
    }
    for (; m < n; m += kLanes) {
        V wk, ak, bk;
        load<V, VU>(wk, w + m);
        load<V, VU>(ak, a + m);
        load<V, VU>(bk, b + m);
        acc[0] += wk * ak;
        acc[1] += wk * bk;
    }
    float totals[8];
    totals8(acc, totals);
    out[0] = (totals[0] + totals[2]) + (totals[4] + totals[6]);
    out[1] = (totals[1] + totals[3]) + (totals[5] + totals[7]);
}

// Four frames: one accumulator per frame and channel, eight chains again.
template <typename V, typename VU>
[[gnu::always_inline]] inline void dot2x4_body(const float* const* w, const float* const* a,
                                               const float* const* b, std::size_t n, float* out) {
    constexpr std::size_t kLanes = sizeof(V) / sizeof(float);
    const float* w0 = w[0];
    const float* w1 = w[1];
    const float* w2 = w[2];
    const float* w3 = w[3];
    const float* a0 = a[0];
    const float* a1 = a[1];
    const float* a2 = a[2];
    const float* a3 = a[3];
    const float* b0 = b[0];
    const float* b1 = b[1];
    const float* b2 = b[2];
    const float* b3 = b[3];
    V acc[8] = {};
    for (std::size_t m = 0; m < n; m += kLanes) {
        V wk, x, y;
        load<V, VU>(wk, w0 + m);
        load<V, VU>(x, a0 + m);
        load<V, VU>(y, b0 + m);
        acc[0] += wk * x;
        acc[1] += wk * y;
        load<V, VU>(wk, w1 + m);
        load<V, VU>(x, a1 + m);
        load<V, VU>(y, b1 + m);
        acc[2] += wk * x;
        acc[3] += wk * y;
        load<V, VU>(wk, w2 + m);
        load<V, VU>(x, a2 + m);
        load<V, VU>(y, b2 + m);
        acc[4] += wk * x;
        acc[5] += wk * y;
        load<V, VU>(wk, w3 + m);
        load<V, VU>(x, a3 + m);
        load<V, VU>(y, b3 + m);
        acc[6] += wk * x;
        acc[7] += wk * y;
    }
    totals8(acc, out);
}

void dot2_baseline(const float* w, const float* a, const float* b, std::size_t n, float* out) {
    dot2_body<Float4, Float4Unaligned>(w, a, b, n, out);
}

void dot2x4_baseline(const float* const* w, const float* const* a, const float* const* b,
                     std::size_t n, float* out) {
    dot2x4_body<Float4, Float4Unaligned>(w, a, b, n, out);
}

[[gnu::target("avx2,fma")]] void dot2_wide(const float* w, const float* a, const float* b,
                                           std::size_t n, float* out) {
    dot2_body<Float8, Float8Unaligned>(w, a, b, n, out);
}

[[gnu::target("avx2,fma")]] void dot2x4_wide(const float* const* w, const float* const* a,
                                             const float* const* b, std::size_t n, float* out) {
    dot2x4_body<Float8, Float8Unaligned>(w, a, b, n, out);
}

}  // namespace

SincDotBuild baseline_sinc_dot() {
    return {&dot2_baseline, &dot2x4_baseline};
}

SincDotBuild wide_sinc_dot() {
    return {&dot2_wide, &dot2x4_wide};
}

bool wide_sinc_dot_supported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

SincDotBuild best_sinc_dot() {
    return wide_sinc_dot_supported() ? wide_sinc_dot() : baseline_sinc_dot();
}

}  // namespace zuno::audio::dsp
