#pragma once
// Per-subscription analysis: a 2048-frame window of the tap around the audible frame becomes
// 48 log-spaced spectrum bands, the level, a beat flag and optionally the waveform.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/analysis_frame.hpp"
#include "zuno/audio/analysis_records.hpp"

namespace zuno::audio::fftw {
class RealFft;
}

namespace zuno::audio::analysis {

inline constexpr std::size_t kWindowFrames = 2048;

struct BandEdge {
    double centre = 0.0;
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
};

// The band table for a rate (0 counts as 1).
std::array<BandEdge, kBands> band_table(std::uint32_t sample_rate);

class Analyzer {
  public:
    // Null when the FFT cannot be planned. `fps` as the subscription gave it.
    static std::unique_ptr<Analyzer> create(std::uint32_t sample_rate, std::uint8_t fps,
                                            bool waveform);
    ~Analyzer();

    // The frame for the window ending at sample index `end`, or nothing when the tap does not
    // hold that window whole.
    std::optional<AnalysisFrame> analyze_window(const AnalysisTap& tap, std::uint64_t end);

    std::uint32_t hold_length() const { return hold_length_; }
    const std::array<BandEdge, kBands>& bands() const { return bands_; }

  private:
    Analyzer() = default;

    std::unique_ptr<fftw::RealFft> fft_;
    std::vector<float> window_;
    std::vector<float> stereo_;
    std::vector<float> mono_;
    std::vector<float> magnitudes_;
    std::array<BandEdge, kBands> bands_{};
    std::array<float, kBands> previous_{};
    std::array<float, 32> flux_{};
    std::size_t flux_next_ = 0;
    std::size_t flux_fill_ = 0;
    std::uint32_t hold_left_ = 0;
    std::uint32_t hold_length_ = 0;
    std::uint32_t counter_ = 0;
    bool waveform_ = false;
};

// Activates the tap (a zeroed block, nothing valid yet) or deactivates it (block released).
void set_tap_active(AnalysisTap& tap, bool on);

}  // namespace zuno::audio::analysis
