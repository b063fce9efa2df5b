#pragma once
// The FFmpeg side of an open track: format context over our I/O context, the chosen stream,
// and its decoder (FFmpeg's, or our Opus adapter).
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "decode/opus_stream_decoder.hpp"
#include "lib/ffmpeg/io_context.hpp"
#include "lib/ffmpeg/resources.hpp"
#include "zuno/audio/decode/packet_step.hpp"

namespace zuno::audio::decode {

// FFmpeg channel bits 0–17 are the WAVE positions of the downmix table; the few above are
// mapped onto the remaining positions in order; unknown layouts give 0 (keep the track's).
std::uint32_t channel_mask_of(const AVChannelLayout& layout);

class TrackReader : public RawPacketReader {
  public:
    TrackReader() = default;
    ~TrackReader() override;
    RawStep step() override;

    // Positions the reader for `seconds` and returns the source frames between the packet
    // decoding resumes at and the requested time; nothing when the reader refuses.
    std::optional<std::uint64_t> seek(double seconds);
    void reset_decoder();

    std::unique_ptr<ffmpeg::IoContext> io;  // outlives the format context
    ffmpeg::FormatContext format;
    AVStream* stream = nullptr;
    ffmpeg::CodecContext codec;               // FFmpeg's decoder, or
    std::unique_ptr<OpusStreamDecoder> opus;  // our Opus adapter
    std::uint32_t source_rate = 0;
    std::uint32_t channel_mask = 3;
    // The declared frame count (0 = unknown): nothing past it is delivered, so a container's
    // stated length trims encoder padding its decoder leaves in.
    std::uint64_t frame_limit = 0;

  private:
    RawStep step_raw();
    RawStep deliver_frame();
    RawStep decode_opus(const AVPacket& packet);
    std::uint64_t packet_frames(const AVPacket& packet) const;

    ffmpeg::Packet packet_ = ffmpeg::make_packet();
    ffmpeg::Frame frame_ = ffmpeg::make_frame();
    ffmpeg::Packet pending_;  // first packet after a seek, read to learn where decoding resumes
    bool draining_ = false;
    bool drained_ = false;
    const void* planes_[64] = {};
    std::optional<std::int64_t> first_pts_;
    std::uint64_t next_frame_ = 0;  // source-frame index of the next delivered frame
};

}  // namespace zuno::audio::decode
