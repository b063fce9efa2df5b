#pragma once
// A container opened over our I/O context: FFmpeg's guess of the format from the first bytes,
// the open with custom I/O, the stream information, reading packets and seeking. Failures are
// FFmpeg's error numbers.
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>

#include "lib/ffmpeg/io_context.hpp"
#include "lib/ffmpeg/resources.hpp"

namespace zuno::audio::ffmpeg {

// The input format that FFmpeg recognises in the first `probe_bytes` of `io`; `url` is the
// name FFmpeg sees, whose extension serves as a hint.
std::expected<const AVInputFormat*, int> probe_input_format(IoContext& io, const std::string& url,
                                                            int probe_bytes);

// How much of the stream information an open reads.
enum class StreamInfo {
    Full,  // FFmpeg's whole analysis, decoding the first frames of every stream
    // The container header's own codec parameters, with the whole analysis only when an audio
    // stream's header leaves its codec or channel count unknown.
    HeaderWhenComplete,
};

class InputFormat {
  public:
    // Opens the container over `io` (which must outlive it) as `format` and reads the stream
    // information as `info` says.
    static std::expected<InputFormat, int> open(IoContext& io, const std::string& url,
                                                const AVInputFormat& format,
                                                StreamInfo info = StreamInfo::Full);

    const AVFormatContext& context() const { return *context_; }
    std::span<AVStream* const> streams() const;

    // The first audio stream, not a cover picture, with a known channel count, whose codec
    // `allowed` accepts; null when none. Every other stream is discarded by the demuxer from
    // then on.
    AVStream* choose_audio_stream(const std::function<bool(AVCodecID)>& allowed);

    // The next packet of any stream into `packet` (unreferenced first): 0, AVERROR_EOF or an
    // error.
    int read_packet(AVPacket& packet);

    // Moves to the last key point at or before `target` (in the stream's time base).
    int seek(const AVStream& stream, std::int64_t target);

  private:
    explicit InputFormat(FormatContext context) : context_(std::move(context)) {}
    FormatContext context_;
};

}  // namespace zuno::audio::ffmpeg
