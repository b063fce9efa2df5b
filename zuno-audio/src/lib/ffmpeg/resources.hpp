/*
 * Pairs four FFmpeg object types with deleters for unique_ptr, which runs them for non-null
 * pointers only. FFmpeg's free calls null the pointer they are given, here just the deleter's own
 * copy.
 */
#pragma once
// Owning handles of FFmpeg objects: each frees its object with the matching FFmpeg call.
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace zuno::audio::ffmpeg {

struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
// With AVFMT_FLAG_CUSTOM_IO set, closing leaves the I/O context to its owner.
struct FormatContextClose {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FormatContext = std::unique_ptr<AVFormatContext, FormatContextClose>;

// The handle is empty when the allocation fails.
inline Packet make_packet() {
    return Packet(av_packet_alloc());
}
inline Frame make_frame() {
    return Frame(av_frame_alloc());
}

}  // namespace zuno::audio::ffmpeg
