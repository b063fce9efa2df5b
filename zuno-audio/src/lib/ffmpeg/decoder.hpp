#pragma once
// FFmpeg's decoder for one stream: opened from the stream's parameters on one thread, fed
// packets and drained of frames. Results are FFmpeg's codes (0, AVERROR(EAGAIN), AVERROR_EOF,
// or an error).
#include <expected>

#include "lib/ffmpeg/resources.hpp"

namespace zuno::audio::ffmpeg {

class Decoder {
  public:
    Decoder() = default;  // none: a stream decoded by other means

    // FFmpeg's decoder for the stream's codec; AVERROR_DECODER_NOT_FOUND when it has none.
    static std::expected<Decoder, int> open(const AVStream& stream);

    explicit operator bool() const { return context_ != nullptr; }

    int send(const AVPacket& packet);
    int send_end();  // no more packets: the decoder gives out what it holds, then EOF
    int receive(AVFrame& frame);
    void flush();  // forgets everything buffered, for a seek

    // The samples per frame the decoder declares after opening (0 = varies or unknown).
    int frame_size() const { return context_->frame_size; }

  private:
    explicit Decoder(CodecContext context) : context_(std::move(context)) {}
    CodecContext context_;
};

}  // namespace zuno::audio::ffmpeg
