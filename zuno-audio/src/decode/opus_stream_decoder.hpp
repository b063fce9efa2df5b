#pragma once
// Our Opus adapter around libopus: checks the identification header, keeps the output gain
// and pre-skip, decodes one packet into planar float at 48 kHz with the gain applied and the
// pre-skip and packet trims cut off.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct OpusDecoder;

namespace zuno::audio::decode {

inline constexpr std::size_t kOpusMaxFrames = 5760;  // 120 ms at 48 kHz

enum class OpusErrorKind : std::uint8_t { Unsupported, Decode };

struct OpusError {
    OpusErrorKind kind;
    std::string message;
};

class OpusStreamDecoder {
  public:
    // `header` is the container's extra data (OpusHead); `pre_skip` the codec delay.
    static std::expected<std::unique_ptr<OpusStreamDecoder>, OpusError> try_new(
        std::span<const std::uint8_t> header, std::uint64_t pre_skip);
    ~OpusStreamDecoder();
    OpusStreamDecoder(const OpusStreamDecoder&) = delete;
    OpusStreamDecoder& operator=(const OpusStreamDecoder&) = delete;

    // `timestamp` counts from the first sample of the stream (pre-skip included).
    std::expected<void, OpusError> decode_packet(std::span<const std::uint8_t> packet,
                                                 std::uint64_t timestamp, std::uint64_t trim_start,
                                                 std::uint64_t trim_end);
    void reset();

    std::uint32_t channels() const { return channels_; }
    std::uint32_t channel_mask() const { return channels_ == 1 ? 1u : 3u; }
    float output_gain() const { return gain_; }
    std::uint64_t pre_skip() const { return pre_skip_; }
    std::size_t output_frames() const { return frames_; }
    // One plane per channel, output_frames() long.
    const float* plane(std::uint32_t channel) const {
        return output_.data() + channel * kOpusMaxFrames + offset_;
    }

  private:
    OpusStreamDecoder() = default;

    OpusDecoder* decoder_ = nullptr;
    std::uint32_t channels_ = 0;
    std::vector<std::uint8_t> header_;
    std::vector<std::int16_t> pcm_;
    std::vector<float> scratch_;
    std::vector<float> output_;  // planar, kOpusMaxFrames per channel
    std::size_t offset_ = 0;     // frames dropped from the front of every plane
    std::size_t frames_ = 0;
    std::uint64_t pre_skip_ = 0;
    float gain_ = 1.0f;
};

}  // namespace zuno::audio::decode
