#include "decode/track_reader.hpp"

#include <cmath>
#include <limits>

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include "lib/ffmpeg/error.hpp"

namespace zuno::audio::decode {
namespace {

using Kind = RawStep::Kind;

RawStep with_error(Kind kind, int code) {
    RawStep s;
    s.kind = kind;
    s.error = ffmpeg::make_error(code);
    return s;
}

// POSIX errors come back as small negative numbers; FFmpeg's own tags are far below.
bool is_io_error(int code) {
    return code < 0 && code > -4096;
}

std::optional<chain::SampleFormat> sample_format_of(int format) {
    switch (av_get_packed_sample_fmt(static_cast<AVSampleFormat>(format))) {
        case AV_SAMPLE_FMT_U8:
            return chain::SampleFormat::U8;
        case AV_SAMPLE_FMT_S16:
            return chain::SampleFormat::S16;
        case AV_SAMPLE_FMT_S32:
            return chain::SampleFormat::S32;
        case AV_SAMPLE_FMT_S64:
            return chain::SampleFormat::S64;
        case AV_SAMPLE_FMT_FLT:
            return chain::SampleFormat::F32;
        case AV_SAMPLE_FMT_DBL:
            return chain::SampleFormat::F64;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::uint32_t channel_mask_of(const AVChannelLayout& layout) {
    if (layout.order != AV_CHANNEL_ORDER_NATIVE) {
        return 0;
    }
    const std::uint64_t mask = layout.u.mask;
    std::uint32_t out = static_cast<std::uint32_t>(mask & 0x3FFFFu);  // bits 0–17 as they are
    struct Move {
        int from;
        int to;
    };
    static constexpr Move kHigher[] = {{29, 18}, {30, 19}, {31, 20}, {32, 21}, {33, 22}, {34, 24},
                                       {35, 25}, {36, 26}, {37, 27}, {38, 28}, {39, 29}, {40, 30}};
    for (const auto& m : kHigher) {
        if (mask & (1ull << m.from)) {
            out |= 1u << m.to;
        }
    }
    return out;
}

TrackReader::~TrackReader() {
    codec.reset();
    format.reset();  // before the I/O context it reads through
}

std::uint64_t TrackReader::packet_frames(const AVPacket& packet) const {
    if (packet.duration <= 0) {
        return 0;
    }
    const double seconds = static_cast<double>(packet.duration) * av_q2d(stream->time_base);
    const double frames = std::round(seconds * source_rate);
    if (!(frames > 0)) {
        return 0;
    }
    return frames >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max()
                            : static_cast<std::uint64_t>(frames);
}

RawStep TrackReader::deliver_frame() {
    RawStep s;
    const auto format = sample_format_of(frame_->format);
    if (!format) {
        return with_error(Kind::OtherError, AVERROR_PATCHWELCOME);
    }
    const int channels = frame_->ch_layout.nb_channels;
    if (channels <= 0 || channels > 64) {
        return with_error(Kind::OtherError, AVERROR_PATCHWELCOME);
    }
    const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame_->format));
    const int planes = planar ? channels : 1;
    for (int i = 0; i < planes; ++i) {
        planes_[i] = frame_->extended_data[i];
    }
    s.kind = Kind::Buffer;
    s.buffer.format = *format;
    s.buffer.planar = planar;
    s.buffer.channels = static_cast<std::uint32_t>(channels);
    s.buffer.frames = static_cast<std::size_t>(std::max(0, frame_->nb_samples));
    s.buffer.channel_mask = channel_mask_of(frame_->ch_layout);
    s.buffer.planes = std::span<const void* const>(planes_, static_cast<std::size_t>(planes));
    return s;
}

RawStep TrackReader::decode_opus(const AVPacket& packet) {
    std::uint64_t trim_start = 0;
    std::uint64_t trim_end = 0;
    std::size_t size = 0;
    if (const std::uint8_t* side =
            av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
        side && size >= 8) {
        trim_start = AV_RL32(side);
        trim_end = AV_RL32(side + 4);
    }
    std::int64_t pts = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (!first_pts_ && pts != AV_NOPTS_VALUE) {
        first_pts_ = stream->start_time != AV_NOPTS_VALUE ? std::min(stream->start_time, pts) : pts;
    }
    const std::int64_t from_start = pts != AV_NOPTS_VALUE && first_pts_ ? pts - *first_pts_ : 0;
    const auto timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, from_start));
    auto done = opus->decode_packet(
        std::span<const std::uint8_t>(packet.data, static_cast<std::size_t>(packet.size)),
        timestamp, trim_start, trim_end);
    if (!done) {
        RawStep s;
        s.kind = Kind::BadPacket;
        s.bad_frames = packet_frames(packet);
        s.error = ffmpeg::make_error(AVERROR_INVALIDDATA, done.error().message);
        return s;
    }
    RawStep s;
    s.kind = Kind::Buffer;
    for (std::uint32_t c = 0; c < opus->channels(); ++c) {
        planes_[c] = opus->plane(c);
    }
    s.buffer.format = chain::SampleFormat::F32;
    s.buffer.planar = true;
    s.buffer.channels = opus->channels();
    s.buffer.frames = opus->output_frames();
    s.buffer.channel_mask = opus->channel_mask();
    s.buffer.planes = std::span<const void* const>(planes_, opus->channels());
    return s;
}

RawStep TrackReader::step() {
    RawStep s = step_raw();
    if (s.kind != Kind::Buffer) {
        return s;
    }
    if (frame_limit > 0) {
        if (next_frame_ >= frame_limit) {
            return RawStep{};  // the declared end
        }
        s.buffer.frames = static_cast<std::size_t>(
            std::min<std::uint64_t>(s.buffer.frames, frame_limit - next_frame_));
    }
    next_frame_ += s.buffer.frames;
    return s;
}

RawStep TrackReader::step_raw() {
    if (codec && !drained_) {
        const int got = avcodec_receive_frame(codec.get(), frame_.get());
        if (got == 0) {
            return deliver_frame();
        }
        if (got == AVERROR_EOF) {
            drained_ = true;
            return RawStep{};
        }
        if (got == AVERROR_INVALIDDATA) {
            RawStep s;
            s.kind = Kind::BadPacket;
            return s;
        }
        if (got != AVERROR(EAGAIN)) {
            return with_error(is_io_error(got) ? Kind::ReadError : Kind::OtherError, got);
        }
    }
    if (draining_ || drained_) {
        return RawStep{};  // end of stream
    }

    AVPacket* packet = nullptr;
    if (pending_) {
        av_packet_unref(packet_.get());
        av_packet_move_ref(packet_.get(), pending_.get());
        pending_.reset();
        packet = packet_.get();
    } else {
        av_packet_unref(packet_.get());
        const int read = av_read_frame(format.get(), packet_.get());
        if (read == AVERROR_EOF) {
            draining_ = true;
            if (codec) {
                avcodec_send_packet(codec.get(), nullptr);
                return step_raw();
            }
            return RawStep{};
        }
        if (read == AVERROR_INVALIDDATA) {
            RawStep s;
            s.kind = Kind::BadPacket;
            return s;
        }
        if (read < 0) {
            return with_error(is_io_error(read) ? Kind::ReadError : Kind::OtherError, read);
        }
        packet = packet_.get();
    }
    if (packet->stream_index != stream->index) {
        av_packet_unref(packet);
        RawStep s;
        s.kind = Kind::OtherTrack;
        return s;
    }
    if (opus) {
        return decode_opus(*packet);
    }
    const int sent = avcodec_send_packet(codec.get(), packet);
    if (sent == AVERROR_INVALIDDATA) {
        RawStep s;
        s.kind = Kind::BadPacket;
        s.bad_frames = packet_frames(*packet);
        return s;
    }
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
        return with_error(is_io_error(sent) ? Kind::ReadError : Kind::OtherError, sent);
    }
    const int got = avcodec_receive_frame(codec.get(), frame_.get());
    if (got == 0) {
        return deliver_frame();
    }
    if (got == AVERROR(EAGAIN)) {
        RawStep s;
        s.kind = Kind::Decoded;
        return s;
    }
    if (got == AVERROR_INVALIDDATA) {
        RawStep s;
        s.kind = Kind::BadPacket;
        s.bad_frames = packet_frames(*packet);
        return s;
    }
    if (got == AVERROR_EOF) {
        return RawStep{};
    }
    return with_error(is_io_error(got) ? Kind::ReadError : Kind::OtherError, got);
}

std::optional<std::uint64_t> TrackReader::seek(double seconds) {
    // Past a known end the reader refuses; with an unknown length the track just ends there.
    if (frame_limit > 0 &&
        std::max(0.0, seconds) * source_rate > static_cast<double>(frame_limit)) {
        return std::nullopt;
    }
    const AVRational tb = stream->time_base;
    const double units = seconds / av_q2d(tb);
    const auto target = units >= 9.2e18 ? std::numeric_limits<std::int64_t>::max()
                                        : static_cast<std::int64_t>(units);
    std::int64_t wanted = target;
    if (stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0) {
        wanted += stream->start_time;
    }
    if (avformat_seek_file(format.get(), stream->index, std::numeric_limits<std::int64_t>::min(),
                           wanted, wanted, 0) < 0) {
        return std::nullopt;
    }
    draining_ = drained_ = false;
    // The reader does not say where decoding resumes: the first packet of the track does.
    auto next = ffmpeg::make_packet();
    for (;;) {
        const int read = av_read_frame(format.get(), next.get());
        if (read < 0) {
            next_frame_ = frame_limit;  // nothing after the target: the track ends there
            return 0;
        }
        if (next->stream_index == stream->index) {
            break;
        }
        av_packet_unref(next.get());
    }
    const std::int64_t actual = next->pts != AV_NOPTS_VALUE ? next->pts : next->dts;
    pending_ = std::move(next);
    const double target_frame = std::round(std::max(0.0, seconds) * source_rate);
    std::uint64_t skip = 0;
    if (actual != AV_NOPTS_VALUE && actual < wanted) {
        const double delta_s = static_cast<double>(wanted - actual) * av_q2d(tb);
        const double frames = std::round(delta_s * source_rate);
        skip = frames >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max()
                                : static_cast<std::uint64_t>(std::max(0.0, frames));
    }
    const auto resume_at = target_frame >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max()
                                                  : static_cast<std::uint64_t>(target_frame);
    next_frame_ = resume_at > skip ? resume_at - skip : 0;
    return skip;
}

void TrackReader::reset_decoder() {
    if (codec) {
        avcodec_flush_buffers(codec.get());
    }
    if (opus) {
        opus->reset();
    }
    draining_ = drained_ = false;
}

}  // namespace zuno::audio::decode
