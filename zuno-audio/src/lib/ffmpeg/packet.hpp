#pragma once
// What the decoder reads off a packet beside its data, and handing a packet over.
#include <cstdint>
#include <optional>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/intreadwrite.h>
}

namespace zuno::audio::ffmpeg {

// The packet's presentation time, else its decoding time (AV_NOPTS_VALUE when neither).
inline std::int64_t packet_time(const AVPacket& packet) {
    return packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
}

// The container's trim of a packet: samples to drop at its start and at its end.
struct SkipSamples {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};
inline std::optional<SkipSamples> skip_samples(const AVPacket& packet) {
    std::size_t size = 0;
    const std::uint8_t* side = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    if (!side || size < 8) {
        return std::nullopt;
    }
    return SkipSamples{AV_RL32(side), AV_RL32(side + 4)};
}

// Moves `from`'s reference into `to`, dropping what `to` held; `from` is left blank.
inline void move_packet(AVPacket& to, AVPacket& from) {
    av_packet_unref(&to);
    av_packet_move_ref(&to, &from);
}

inline void release_packet(AVPacket& packet) {
    av_packet_unref(&packet);
}

}  // namespace zuno::audio::ffmpeg
