#pragma once
// Our fixed-ratio sample-rate converter for stereo: fixed input blocks of 1024 frames, at
// most ⌊1024 × r⌋ + 10 frames out per block. Output frame j is the input signal at time
// j ÷ r − D input frames, where the delay D is half the sinc length (4 for the cubic kind).
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zuno::audio::dsp {

enum class ResamplerKind : std::uint8_t { Cubic, Sinc };

struct ResamplerSettings {
    ResamplerKind kind = ResamplerKind::Cubic;
    std::uint32_t sinc_length = 0;           // taps; 0 for the cubic kind
    double cutoff = 0.0;                     // relative to the lower rate's Nyquist frequency
    std::uint32_t oversampling = 0;          // kernel table points per input frame
    bool cubic_table_interpolation = false;  // else linear between table points
};

// The settings of a quality byte: 2 High, 1 Balanced, anything else Fast.
ResamplerSettings resampler_settings(std::uint8_t quality);

class Resampler {
  public:
    static constexpr std::size_t kInputFrames = 1024;

    // Fails with a text when the rates or settings cannot make a converter.
    static std::expected<Resampler, std::string> create(const ResamplerSettings& settings,
                                                        std::uint32_t source_rate,
                                                        std::uint32_t device_rate);

    Resampler(Resampler&&) noexcept;
    Resampler& operator=(Resampler&&) noexcept;
    ~Resampler();

    std::size_t input_frames_next() const { return kInputFrames; }
    std::size_t output_frames_max() const;
    double ratio() const;
    const ResamplerSettings& settings() const;

    // Half the sinc length in input frames, 4 for the cubic kind.
    std::uint32_t delay_input_frames() const;
    // L used by the range-start discard: the sinc length, 8 for the cubic kind.
    std::uint32_t discard_length() const;
    // The delay in output frames, rounded to the nearest: dropping that many output frames
    // puts source frame 0 at output frame 0.
    std::uint64_t delay_output_frames() const;

    // Consumes exactly input_frames_next() frames of each channel and writes the frames it
    // produces (at most output_frames_max(), into outputs that hold at least that many).
    std::size_t process(std::span<const float> left, std::span<const float> right,
                        std::span<float> out_left, std::span<float> out_right);

    // Back to the freshly built state: history cleared, read position at the start.
    void reset();

  private:
    struct Impl;
    explicit Resampler(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zuno::audio::dsp
