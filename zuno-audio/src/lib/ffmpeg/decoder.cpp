/*
 * Decodes one stream through libavcodec: packets go in with send, and frames are taken out with
 * receive. Library error codes are passed on unchanged, so the caller has to handle
 * AVERROR(EAGAIN) and, after send_end, AVERROR_EOF.
 */
#include "lib/ffmpeg/decoder.hpp"

namespace zuno::audio::ffmpeg {

std::expected<Decoder, int> Decoder::open(const AVStream& stream) {
    const AVCodecParameters& par = *stream.codecpar;
    const AVCodec* codec = avcodec_find_decoder(par.codec_id);
    if (!codec) {
        return std::unexpected(AVERROR_DECODER_NOT_FOUND);
    }
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context) {
        return std::unexpected(AVERROR(ENOMEM));
    }
    if (const int e = avcodec_parameters_to_context(context.get(), &par); e < 0) {
        return std::unexpected(e);
    }
    context->thread_count = 1;
    // Tells the decoder the unit of the packet time stamps, and must be set before the codec is
    // opened.
    context->pkt_timebase = stream.time_base;
    if (const int e = avcodec_open2(context.get(), codec, nullptr); e < 0) {
        return std::unexpected(e);
    }
    return Decoder(std::move(context));
}

int Decoder::send(const AVPacket& packet) {
    return avcodec_send_packet(context_.get(), &packet);
}

int Decoder::send_end() {
    // A null packet starts draining, so that frames still held back can be received.
    return avcodec_send_packet(context_.get(), nullptr);
}

int Decoder::receive(AVFrame& frame) {
    return avcodec_receive_frame(context_.get(), &frame);
}

void Decoder::flush() {
    // Needed after a seek, and before new packets can follow a drain.
    avcodec_flush_buffers(context_.get());
}

}  // namespace zuno::audio::ffmpeg
