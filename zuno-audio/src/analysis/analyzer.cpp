/*
 * Turns a window of interleaved stereo samples from the tap into a frame of levels, logarithmic
 * frequency bands, an optional waveform and a beat flag. Creation prepares the transform, its
 * window curve and the band table; each analysis then reuses them with the same scratch buffers.
 * Band levels, flux history and the beat hold carry over from one window to the next, so windows
 * belong in playing order. Switching the tap on or off provides or drops the ring that the
 * analysis copies from.
 */
#include "analysis/analyzer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lib/fftw/real_fft.hpp"

namespace zuno::audio::analysis {
namespace {

constexpr std::size_t kSamples = 2 * kWindowFrames;

// Rounds to the nearest, halves away from zero.
double rnd(double v) {
    return std::round(v);
}

// Maps 0 to 90 onto 0 to 255 and clamps outside it: 45 gives 127.5, which rounds to 128.
std::uint8_t level_byte(double v) {
    if (v / 90.0 > 1.0) {
        return 255;
    }
    return static_cast<std::uint8_t>(std::clamp(rnd(std::max(v / 90.0, 0.0) * 255.0), 0.0, 255.0));
}

// Decibels shifted so that full scale is 90. The small addend keeps the logarithm finite: silence
// gives -90, which becomes level 0.
double db(double x) {
    return 20.0 * std::log10(x + 1e-9) + 90.0;
}

}  // namespace

// Splits 30 Hz to half the sample rate into 48 bands of equal width in log frequency, in units of
// transform bins. At 48000 Hz band 0 starts at bin 1.28 and ends at 1.47, so lo is 2 and hi is 1:
// an empty range, for which only the interpolated centre at 1.37 counts.
std::array<BandEdge, kBands> band_table(std::uint32_t sample_rate) {
    const double r = sample_rate == 0 ? 1.0 : static_cast<double>(sample_rate);
    const double low = std::log10(30.0);
    const double s = std::max(std::log10(r / 2.0), low) - low;
    auto edge = [&](double x) {
        // The clamp keeps bin 0, the constant offset, out of every band and the index inside the
        // 1024 magnitudes.
        return std::clamp(std::pow(10.0, x / 48.0 * s + low) * 2048.0 / r, 1.0, 1023.0);
    };
    std::array<BandEdge, kBands> table{};
    for (std::size_t j = 0; j < kBands; ++j) {
        table[j].centre = edge(static_cast<double>(j) + 0.5);
        table[j].lo = static_cast<std::uint32_t>(std::ceil(edge(static_cast<double>(j))));
        const double hi = std::ceil(edge(static_cast<double>(j) + 1.0)) - 1.0;
        table[j].hi = static_cast<std::uint32_t>(std::max(0.0, hi));
    }
    return table;
}

std::unique_ptr<Analyzer> Analyzer::create(std::uint32_t sample_rate, std::uint8_t fps,
                                           bool waveform) {
    std::unique_ptr<Analyzer> a(new Analyzer());
    a->fft_ = fftw::RealFft::create(kWindowFrames);
    if (!a->fft_) {
        return nullptr;
    }
    a->window_.resize(kWindowFrames);
    for (std::size_t n = 0; n < kWindowFrames; ++n) {
        a->window_[n] =
            static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / 2047.0));
    }
    a->stereo_.resize(kSamples);
    a->mono_.resize(kWindowFrames);
    a->magnitudes_.resize(1024);
    a->bands_ = band_table(sample_rate);
    // The beat hold lasts about 150 ms, counted in frames: 30 fps gives 4.5, rounded up to 5.
    a->hold_length_ = static_cast<std::uint32_t>(std::ceil(fps * 0.15));
    a->waveform_ = waveform;
    return a;
}

Analyzer::~Analyzer() = default;

std::optional<AnalysisFrame> Analyzer::analyze_window(const AnalysisTap& tap, std::uint64_t end) {
    const std::uint64_t n = kSamples;
    const std::uint64_t written = tap.write_end.load(std::memory_order_acquire);
    const std::int64_t first = tap.first_index.load(std::memory_order_relaxed);
    const std::shared_ptr<TapBlock> block = tap.buffer.load(std::memory_order_acquire);
    // The window must lie wholly between the first sample since the tap was switched on and the
    // last one written. Testing end < n first keeps end - n from wrapping.
    if (end < n || written < end || first == -1 || end - n < static_cast<std::uint64_t>(first) ||
        !block) {
        return std::nullopt;
    }
    const std::uint64_t start = end - n;
    // A window may reach back over three quarters of the ring at most; the last quarter is room
    // for the writer to advance during the copy. A capacity of 16384 allows 12288 samples.
    const std::uint64_t too_far = tap.capacity - tap.capacity / 4;
    if (written - start > too_far) {
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < n; ++i) {
        stereo_[i] = block->samples[(start + i) & block->mask].load(std::memory_order_relaxed);
    }
    // The writer may have overwritten the window while it was copied.
    if (tap.first_index.load(std::memory_order_acquire) != first ||
        tap.write_end.load(std::memory_order_acquire) - start > too_far) {
        // No beat history or sequence number has changed yet, so a dropped window leaves no trace
        // in later frames.
        return std::nullopt;
    }

    AnalysisFrame frame;
    double sum = 0.0;
    float peak = 0.0f;
    for (std::size_t k = 0; k < kWindowFrames; ++k) {
        const float l = stereo_[2 * k];
        const float r = stereo_[2 * k + 1];
        // RMS and spectrum use this mix, the peak uses each channel. With 0.5 left and -0.5 right
        // the mix is silent and rms is 0, yet peak is 238.
        mono_[k] = (l + r) * 0.5f;
        if (!std::isnan(l)) {
            peak = std::max(peak, std::fabs(l));
        }
        if (!std::isnan(r)) {
            peak = std::max(peak, std::fabs(r));
        }
        sum += static_cast<double>(mono_[k]) * mono_[k];
    }
    frame.rms = level_byte(db(std::sqrt(sum / kWindowFrames)));
    frame.peak = level_byte(db(peak));

    auto in = fft_->input();
    for (std::size_t k = 0; k < kWindowFrames; ++k) {
        in[k] = mono_[k] * window_[k];
    }
    fft_->execute();
    const auto bins = fft_->output();
    for (std::size_t b = 0; b < 1024; ++b) {
        magnitudes_[b] = std::abs(bins[b]) / 1024.0f;
    }

    std::array<float, kBands> levels{};
    for (std::size_t j = 0; j < kBands; ++j) {
        const double c = bands_[j].centre;
        const auto i = static_cast<std::size_t>(std::floor(c));
        const double f = c - static_cast<double>(i);
        // Low bands can be narrower than one bin, so the value at the centre is interpolated
        // first; wider bands then take their loudest bin if it is higher.
        double v = (1.0 - f) * magnitudes_[i] + f * magnitudes_[std::min<std::size_t>(i + 1, 1023)];
        const std::uint32_t hi = std::min<std::uint32_t>(bands_[j].hi, 1023);
        if (bands_[j].lo <= hi) {
            for (std::uint32_t b = bands_[j].lo; b <= hi; ++b) {
                v = std::max<double>(v, magnitudes_[b]);
            }
        }
        levels[j] =
            static_cast<float>(std::clamp((20.0 * std::log10(v + 1e-9) + 90.0) / 90.0, 0.0, 1.0));
        frame.bands[j] = static_cast<std::uint8_t>(std::clamp(rnd(levels[j] * 255.0), 0.0, 255.0));
    }

    if (waveform_) {
        std::array<std::int8_t, kWaveformPoints> points{};
        for (std::size_t p = 0; p < kWaveformPoints; ++p) {
            const double mean = (static_cast<double>(mono_[4 * p]) + mono_[4 * p + 1] +
                                 mono_[4 * p + 2] + mono_[4 * p + 3]) /
                                4.0;
            const double v = rnd(std::clamp(mean, -1.0, 1.0) * 127.0);
            points[p] = static_cast<std::int8_t>(std::clamp(v, -128.0, 127.0));
        }
        frame.waveform = points;
    }

    float flux = 0.0f;
    for (std::size_t j = 0; j < kBands; ++j) {
        // Only rises count, so a sound dying away adds no flux.
        flux += std::max(0.0f, levels[j] - previous_[j]);
    }
    previous_ = levels;

    float mean = 0.0f;
    for (std::size_t i = 0; i < flux_fill_; ++i) {
        mean += flux_[i];
    }
    // The mean covers earlier frames only, as the current flux is stored afterwards. With a mean
    // of 0.6 the threshold is 0.9, and a flux of 1.2 is a beat once seven earlier values exist.
    const float threshold = flux_fill_ ? 1.5f * (mean / static_cast<float>(flux_fill_)) : 0.0f;
    const std::size_t k = flux_fill_ + 1;
    flux_[flux_next_] = flux;
    flux_next_ = (flux_next_ + 1) % flux_.size();
    flux_fill_ = std::min(flux_fill_ + 1, flux_.size());
    // No new beat is reported during the hold, though the flux is still recorded above.
    if (hold_left_ > 0) {
        --hold_left_;
    } else if (flux > 0.8f && k >= 8 && flux > threshold) {
        frame.beat = true;
        hold_left_ = hold_length_;
    }

    frame.sequence = counter_++;
    return frame;
}

void set_tap_active(AnalysisTap& tap, bool on) {
    if (on) {
        if (!tap.buffer.load(std::memory_order_acquire)) {
            tap.buffer.store(std::make_shared<TapBlock>(tap.capacity), std::memory_order_release);
        }
        // Marks the ring as holding no usable audio, so windows from before the switch are refused
        // even when the block is reused. It is set before active, as is the buffer, so a thread
        // that acquires active as 1 sees both.
        tap.first_index.store(-1, std::memory_order_release);
        tap.active.store(1, std::memory_order_release);
    } else {
        tap.active.store(0, std::memory_order_release);
        // A reader that already loaded the block keeps it alive through its own shared pointer.
        tap.buffer.store(nullptr, std::memory_order_release);
    }
}

}  // namespace zuno::audio::analysis
