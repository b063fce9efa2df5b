#pragma once
// The FFmpeg side of an open track: format context over our I/O context, the chosen stream,
// and its decoder (FFmpeg's, or our Opus adapter).
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "decode/opus_stream_decoder.hpp"
#include "decode/packet_step.hpp"
#include "lib/ffmpeg/decoder.hpp"
#include "lib/ffmpeg/input_format.hpp"
#include "lib/ffmpeg/io_context.hpp"
#include "lib/ffmpeg/resources.hpp"

namespace zuno::audio::decode {

// FFmpeg channel bits 0–17 are the WAVE positions of the downmix table; the few above are
// mapped onto the remaining positions in order; unknown layouts give 0 (keep the track's).
std::uint32_t channel_mask_of(const AVChannelLayout& layout);

// What the opener learnt about the stream that the reader keeps to itself.
struct ReaderSetup {
    std::uint32_t source_rate = 0;
    std::uint32_t channel_mask = 3;
    // The declared frame count (0 = unknown): nothing past it is delivered, so a container's
    // stated length trims encoder padding its decoder leaves in.
    std::uint64_t frame_limit = 0;
};

class TrackReader : public RawPacketReader {
  public:
    // `stream` belongs to `format`, which reads through `io`; the stream is decoded by
    // `codec`, or by `opus` when that is given.
    TrackReader(std::unique_ptr<ffmpeg::IoContext> io, ffmpeg::InputFormat format,
                const AVStream& stream, ffmpeg::Decoder codec,
                std::unique_ptr<OpusStreamDecoder> opus, ReaderSetup setup);
    RawStep step() override;

    // Positions the reader for `seconds` and returns the source frames between the packet
    // decoding resumes at and the requested time; nothing when the reader refuses.
    std::optional<std::uint64_t> seek(double seconds);
    void reset_decoder();

    std::uint32_t source_rate() const { return setup_.source_rate; }
    std::uint32_t channel_mask() const { return setup_.channel_mask; }
    const AVStream& stream() const { return *stream_; }

  private:
    RawStep step_raw();
    RawStep decode_packet(const AVPacket& packet);
    RawStep deliver_frame();
    RawStep decode_opus(const AVPacket& packet);
    std::uint64_t packet_frames(const AVPacket& packet) const;

    // Declared in this order so that each is released before what it reads through.
    std::unique_ptr<ffmpeg::IoContext> io_;
    ffmpeg::InputFormat format_;
    const AVStream* stream_;
    ffmpeg::Decoder codec_;
    std::unique_ptr<OpusStreamDecoder> opus_;
    ReaderSetup setup_;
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
