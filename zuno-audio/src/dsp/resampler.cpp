#include "dsp/resampler.hpp"

#include "dsp/sinc_dot.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include <fmt/format.h>

namespace zuno::audio::dsp {
namespace {

// Points the cubic kind keeps behind the newest frame (its taps lie 2 to 5 frames back).
constexpr std::uint32_t kCubicHistory = 8;
constexpr std::uint32_t kCubicDelay = 4;
// Largest per-phase weight cache, in floats (4 MiB); beyond it weights are made per frame.
constexpr std::uint64_t kMaxCachedWeights = 1u << 20;
// Output frames summed together by the sinc kind.
constexpr std::size_t kBatch = 4;

// Lagrange weights of the cubic through points at −1, 0, 1, 2, evaluated at f in [0, 1).
inline void cubic_weights(double f, double w[4]) {
    w[0] = -f * (f - 1.0) * (f - 2.0) / 6.0;
    w[1] = (f + 1.0) * (f - 1.0) * (f - 2.0) / 2.0;
    w[2] = -(f + 1.0) * f * (f - 2.0) / 2.0;
    w[3] = (f + 1.0) * f * (f - 1.0) / 6.0;
}

double blackman_harris(double u) {
    const double a = 2.0 * std::numbers::pi * u;
    return 0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2.0 * a) -
           0.01168 * std::cos(3.0 * a);
}

double sinc(double x) {
    if (x == 0.0) {
        return 1.0;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

}  // namespace

ResamplerSettings resampler_settings(std::uint8_t quality) {
    switch (quality) {
        case 2:
            return {ResamplerKind::Sinc, 256, 0.97, 256, true};
        case 1:
            return {ResamplerKind::Sinc, 128, 0.95, 128, false};
        default:
            return {ResamplerKind::Cubic, 0, 0.0, 0, false};
    }
}

struct Resampler::Impl {
    ResamplerSettings settings;
    std::uint32_t source_rate = 0;
    std::uint32_t device_rate = 0;
    std::uint64_t rate_gcd = 1;
    std::uint32_t history = 0;  // frames kept before the newest block
    std::uint32_t taps = 0;     // sinc length

    // Position of the next output frame: input index ⌊j·sr/dr⌋ and remainder (j·sr) mod dr,
    // which is always a multiple of the rates' gcd; phase is remainder ÷ gcd.
    std::uint64_t input_index = 0;
    std::uint64_t remainder = 0;
    std::uint64_t phase = 0;
    std::uint64_t consumed = 0;  // input frames taken in so far
    // One output frame's step, split once so that advancing divides nothing.
    std::uint64_t step_whole = 0;      // ⌊sr/dr⌋
    std::uint64_t step_remainder = 0;  // sr mod dr
    std::uint64_t step_phase = 0;      // (sr mod dr) ÷ gcd
    std::uint64_t phase_count = 1;     // dr ÷ gcd

    SincDotBuild dot = best_sinc_dot();

    std::vector<float> left;  // history + one block
    std::vector<float> right;

    std::vector<double> table;         // kernel sampled every 1/N frame, 2 zeros of padding
    std::vector<float> phase_cache;    // weights per phase, phases × taps, or empty
    std::vector<float> frame_weights;  // weights of up to 4 frames when nothing is cached

    void build_table() {
        const std::uint32_t L = settings.sinc_length;
        const std::uint32_t N = settings.oversampling;
        const double ratio = static_cast<double>(device_rate) / source_rate;
        const double fc = settings.cutoff * std::min(1.0, ratio);
        const std::size_t points = static_cast<std::size_t>(L) * N + 1;
        table.assign(points + 4, 0.0);
        for (std::size_t i = 0; i < points; ++i) {
            const double x = static_cast<double>(i) / N - L / 2.0;
            const double window = blackman_harris(static_cast<double>(i) / (points - 1));
            table[i + 2] = fc * sinc(fc * x) * window * window;
        }
        // Unity gain at DC: the integer-spaced taps of phase 0 sum to 1.
        double sum = 0.0;
        for (std::uint32_t k = 0; k < L; ++k) {
            sum += table[static_cast<std::size_t>(k) * N + 2];
        }
        for (double& v : table) {
            v /= sum;
        }
    }

    double table_at(double p) const {
        const auto i0 = static_cast<std::size_t>(p);
        const double a = p - static_cast<double>(i0);
        const double* t = table.data() + i0 + 2;
        if (!settings.cubic_table_interpolation) {
            return t[0] + (t[1] - t[0]) * a;
        }
        double w[4];
        cubic_weights(a, w);
        return w[0] * t[-1] + w[1] * t[0] + w[2] * t[1] + w[3] * t[2];
    }

    // Weights of the sinc taps for an output lying f (0..1) past its input index; tap m
    // multiplies input index − (L − 1) + m.
    void sinc_weights(double f, float* out) const {
        const std::uint32_t L = settings.sinc_length;
        const double N = settings.oversampling;
        for (std::uint32_t m = 0; m < L; ++m) {
            out[m] = static_cast<float>(table_at((f + L - 1 - m) * N));
        }
    }

    void build_cache() {
        const std::uint64_t phases = device_rate / rate_gcd;
        if (phases * taps > kMaxCachedWeights) {
            frame_weights.assign(std::size_t{kBatch} * taps, 0.0f);
            return;
        }
        phase_cache.assign(phases * taps, 0.0f);
        for (std::uint64_t p = 0; p < phases; ++p) {
            const double f = static_cast<double>(p * rate_gcd) / device_rate;
            sinc_weights(f, phase_cache.data() + p * taps);
        }
    }

    void reset() {
        input_index = 0;
        remainder = 0;
        phase = 0;
        consumed = 0;
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
    }

    void advance() {
        input_index += step_whole;
        remainder += step_remainder;
        phase += step_phase;
        if (remainder >= device_rate) {
            remainder -= device_rate;
            phase -= phase_count;
            ++input_index;
        }
    }

    std::size_t produce_cubic(std::uint64_t end, std::uint64_t buffer_start, std::span<float> out_l,
                              std::span<float> out_r, std::size_t capacity) {
        std::size_t produced = 0;
        while (input_index < end && produced < capacity) {
            const std::size_t b = static_cast<std::size_t>(input_index - buffer_start);
            double w[4];
            cubic_weights(static_cast<double>(remainder) / device_rate, w);
            const float* pl = left.data() + b - 5;
            const float* pr = right.data() + b - 5;
            out_l[produced] =
                static_cast<float>(w[0] * pl[0] + w[1] * pl[1] + w[2] * pl[2] + w[3] * pl[3]);
            out_r[produced] =
                static_cast<float>(w[0] * pr[0] + w[1] * pr[1] + w[2] * pr[2] + w[3] * pr[3]);
            ++produced;
            advance();
        }
        return produced;
    }

    // Output frames are gathered four at a time (their weight rows and history starts) and
    // summed in one call; a last group of fewer goes frame by frame. The position is kept in
    // locals, which the calls cannot be assumed to leave alone if it lived in the object.
    std::size_t produce_sinc(std::uint64_t end, std::uint64_t buffer_start, std::span<float> out_l,
                             std::span<float> out_r, std::size_t capacity) {
        std::uint64_t at = input_index;
        std::uint64_t rem = remainder;
        std::uint64_t ph = phase;
        const SincDotBuild kernels = dot;
        const std::size_t n = taps;
        const float* const cache = phase_cache.empty() ? nullptr : phase_cache.data();
        const float* const history_l = left.data();
        const float* const history_r = right.data();
        float* const out_left = out_l.data();
        float* const out_right = out_r.data();
        std::size_t produced = 0;
        const float* rows[kBatch];
        const float* from_l[kBatch];
        const float* from_r[kBatch];
        std::size_t gathered = 0;
        float sums[2 * kBatch];
        while (at < end && produced + gathered < capacity) {
            const std::size_t first = static_cast<std::size_t>(at - buffer_start) + 1 - n;
            if (cache != nullptr) {
                rows[gathered] = cache + ph * n;
            } else {
                float* row = frame_weights.data() + gathered * n;
                sinc_weights(static_cast<double>(rem) / device_rate, row);
                rows[gathered] = row;
            }
            from_l[gathered] = history_l + first;
            from_r[gathered] = history_r + first;
            at += step_whole;
            rem += step_remainder;
            ph += step_phase;
            if (rem >= device_rate) {
                rem -= device_rate;
                ph -= phase_count;
                ++at;
            }
            if (++gathered == kBatch) {
                kernels.four(rows, from_l, from_r, n, sums);
                for (std::size_t i = 0; i < kBatch; ++i) {
                    out_left[produced + i] = sums[2 * i];
                    out_right[produced + i] = sums[2 * i + 1];
                }
                produced += kBatch;
                gathered = 0;
            }
        }
        for (std::size_t i = 0; i < gathered; ++i) {
            kernels.one(rows[i], from_l[i], from_r[i], n, sums);
            out_left[produced + i] = sums[0];
            out_right[produced + i] = sums[1];
        }
        input_index = at;
        remainder = rem;
        phase = ph;
        return produced + gathered;
    }

    std::size_t process(std::span<const float> in_l, std::span<const float> in_r,
                        std::span<float> out_l, std::span<float> out_r) {
        std::copy(in_l.begin(), in_l.begin() + kInputFrames, left.begin() + history);
        std::copy(in_r.begin(), in_r.begin() + kInputFrames, right.begin() + history);
        const std::uint64_t end = consumed + kInputFrames;      // first frame not yet given
        const std::uint64_t buffer_start = consumed - history;  // may wrap below 0: unsigned
        const std::size_t capacity = std::min(out_l.size(), out_r.size());
        const std::size_t produced = settings.kind == ResamplerKind::Cubic
                                         ? produce_cubic(end, buffer_start, out_l, out_r, capacity)
                                         : produce_sinc(end, buffer_start, out_l, out_r, capacity);
        // Keep the newest `history` frames for the next block.
        std::copy(left.end() - history, left.end(), left.begin());
        std::copy(right.end() - history, right.end(), right.begin());
        consumed = end;
        return produced;
    }
};

std::expected<Resampler, std::string> Resampler::create(const ResamplerSettings& settings,
                                                        std::uint32_t source_rate,
                                                        std::uint32_t device_rate) {
    if (source_rate == 0 || device_rate == 0) {
        return std::unexpected(
            fmt::format("unusable rates {} Hz to {} Hz", source_rate, device_rate));
    }
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->source_rate = source_rate;
    impl->device_rate = device_rate;
    impl->rate_gcd = std::gcd(source_rate, device_rate);
    impl->step_whole = source_rate / device_rate;
    impl->step_remainder = source_rate % device_rate;
    impl->step_phase = impl->step_remainder / impl->rate_gcd;
    impl->phase_count = device_rate / impl->rate_gcd;
    if (settings.kind == ResamplerKind::Sinc) {
        if (settings.sinc_length < 8 || settings.sinc_length % 8 != 0 ||
            settings.oversampling == 0 || !(settings.cutoff > 0.0 && settings.cutoff <= 1.0)) {
            return std::unexpected(std::string("unusable sinc settings"));
        }
        impl->taps = settings.sinc_length;
        impl->history = settings.sinc_length;
        impl->build_table();
        impl->build_cache();
    } else {
        impl->history = kCubicHistory;
    }
    impl->left.assign(impl->history + kInputFrames, 0.0f);
    impl->right.assign(impl->history + kInputFrames, 0.0f);
    return Resampler(std::move(impl));
}

Resampler::Resampler(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Resampler::Resampler(Resampler&&) noexcept = default;
Resampler& Resampler::operator=(Resampler&&) noexcept = default;
Resampler::~Resampler() = default;

std::size_t Resampler::output_frames_max() const {
    return static_cast<std::size_t>(kInputFrames * ratio()) + 10;
}

double Resampler::ratio() const {
    return static_cast<double>(impl_->device_rate) / impl_->source_rate;
}

const ResamplerSettings& Resampler::settings() const {
    return impl_->settings;
}

std::uint32_t Resampler::delay_input_frames() const {
    return impl_->settings.kind == ResamplerKind::Sinc ? impl_->settings.sinc_length / 2
                                                       : kCubicDelay;
}

std::uint32_t Resampler::discard_length() const {
    return 2 * delay_input_frames();
}

std::uint64_t Resampler::delay_output_frames() const {
    const std::uint64_t d = delay_input_frames();
    return (d * impl_->device_rate + impl_->source_rate / 2) / impl_->source_rate;
}

std::size_t Resampler::process(std::span<const float> left, std::span<const float> right,
                               std::span<float> out_left, std::span<float> out_right) {
    return impl_->process(left, right, out_left, out_right);
}

void Resampler::reset() {
    impl_->reset();
}

}  // namespace zuno::audio::dsp
