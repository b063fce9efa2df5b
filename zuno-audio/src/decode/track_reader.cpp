/*
 * Turns an open audio stream into RawStep values, one per call to step. step_raw first asks the
 * FFmpeg decoder for a finished frame and reads another packet only when none is waiting; step
 * then counts the delivered frames in next_frame_ and cuts the output at the declared length. seek
 * moves the position and leaves the first packet it finds in pending_ for the next step, while
 * clearing the decoders is left to reset_decoder. Buffers are handed out as pointers gathered in
 * planes_, so use one before taking the next step.
 */
#include "decode/track_reader.hpp"

#include <cmath>
#include <limits>

#include "lib/ffmpeg/error.hpp"
#include "lib/ffmpeg/packet.hpp"
#include "lib/ffmpeg/sample_layout.hpp"
#include "lib/ffmpeg/time_base.hpp"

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
    // AVERROR(EIO), for example, is -5 and counts as I/O, while AVERROR_EOF and
    // AVERROR_INVALIDDATA lie far below -4096 and do not.
    return code < 0 && code > -4096;
}

std::optional<chain::SampleFormat> sample_format_of(int format) {
    // The format is reduced to its packed form first, so the cases need no planar variants;
    // deliver_frame reports the plane arrangement separately.
    switch (ffmpeg::packed_format(format)) {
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
    // The mask is one member of a union, and a custom order stores a channel map there instead, so
    // the order has to be checked before the mask is read.
    if (layout.order != AV_CHANNEL_ORDER_NATIVE) {
        return 0;
    }
    const std::uint64_t mask = layout.u.mask;
    std::uint32_t out = static_cast<std::uint32_t>(mask & 0x3FFFFu);  // bits 0–17 as they are
    struct Move {
        int from;
        int to;
    };
    // Target bit 23 is skipped, and source bits 18–28 and those above 40 have no entry, so they
    // are dropped. A mask with bits 0, 1 and 34 gives 0x3 | 1 << 24 = 0x1000003.
    static constexpr Move kHigher[] = {{29, 18}, {30, 19}, {31, 20}, {32, 21}, {33, 22}, {34, 24},
                                       {35, 25}, {36, 26}, {37, 27}, {38, 28}, {39, 29}, {40, 30}};
    for (const auto& m : kHigher) {
        if (mask & (1ull << m.from)) {
            out |= 1u << m.to;
        }
    }
    return out;
}

TrackReader::TrackReader(std::unique_ptr<ffmpeg::IoContext> io, ffmpeg::InputFormat format,
                         const AVStream& stream, ffmpeg::Decoder codec,
                         std::unique_ptr<OpusStreamDecoder> opus, ReaderSetup setup)
    : io_(std::move(io))
    , format_(std::move(format))
    , stream_(&stream)
    , codec_(std::move(codec))
    , opus_(std::move(opus))
    , setup_(setup) {}

std::uint64_t TrackReader::packet_frames(const AVPacket& packet) const {
    if (packet.duration <= 0) {
        return 0;
    }
    const double seconds =
        ffmpeg::seconds_of(static_cast<double>(packet.duration), stream_->time_base);
    const double frames = std::round(seconds * setup_.source_rate);
    // Written as a negation so that NaN is refused along with zero.
    if (!(frames > 0)) {
        return 0;
    }
    // Converting a double beyond the integer's range is undefined, so values close to 2^64 (about
    // 1.845e19) saturate instead.
    return frames >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max()
                            : static_cast<std::uint64_t>(frames);
}

// Describes frame_ without copying its samples: the buffer's planes point into the frame, which
// the next receive reuses.
RawStep TrackReader::deliver_frame() {
    RawStep s;
    const auto format = sample_format_of(frame_->format);
    if (!format) {
        return with_error(Kind::OtherError, AVERROR_PATCHWELCOME);
    }
    const int channels = frame_->ch_layout.nb_channels;
    // planes_ has 64 slots, and a planar frame fills one per channel.
    if (channels <= 0 || channels > 64) {
        return with_error(Kind::OtherError, AVERROR_PATCHWELCOME);
    }
    const bool planar = ffmpeg::is_planar(frame_->format);
    const int planes = planar ? channels : 1;
    for (int i = 0; i < planes; ++i) {
        // extended_data covers every plane, whereas the frame's fixed data array holds only the
        // first eight.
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
    const auto trim = ffmpeg::skip_samples(packet).value_or(ffmpeg::SkipSamples{});
    const std::int64_t pts = ffmpeg::packet_time(packet);
    // Timestamps given to the Opus decoder count from the start of the track. The origin is set
    // once, and taking the smaller of start_time and the first packet's time keeps that packet
    // from coming out negative.
    if (!first_pts_ && pts != AV_NOPTS_VALUE) {
        first_pts_ =
            stream_->start_time != AV_NOPTS_VALUE ? std::min(stream_->start_time, pts) : pts;
    }
    const std::int64_t from_start = pts != AV_NOPTS_VALUE && first_pts_ ? pts - *first_pts_ : 0;
    const auto timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, from_start));
    auto done = opus_->decode_packet(
        std::span<const std::uint8_t>(packet.data, static_cast<std::size_t>(packet.size)),
        timestamp, trim.start, trim.end);
    if (!done) {
        RawStep s;
        s.kind = Kind::BadPacket;
        // The lost packet's length travels with the error, since there are no decoded samples to
        // count.
        s.bad_frames = packet_frames(packet);
        s.error = ffmpeg::make_error(AVERROR_INVALIDDATA, done.error().message);
        return s;
    }
    RawStep s;
    s.kind = Kind::Buffer;
    for (std::uint32_t c = 0; c < opus_->channels(); ++c) {
        planes_[c] = opus_->plane(c);
    }
    s.buffer.format = chain::SampleFormat::F32;
    s.buffer.planar = true;
    s.buffer.channels = opus_->channels();
    s.buffer.frames = opus_->output_frames();
    s.buffer.channel_mask = opus_->channel_mask();
    s.buffer.planes = std::span<const void* const>(planes_, opus_->channels());
    return s;
}

RawStep TrackReader::step() {
    RawStep s = step_raw();
    if (s.kind != Kind::Buffer) {
        return s;
    }
    const std::uint64_t limit = setup_.frame_limit;
    if (limit > 0) {
        // With a limit of 1000 and next_frame_ at 900, a buffer of 480 frames is cut to 100 and
        // the following buffer becomes the end. Cutting only the count is enough, because the
        // surplus lies at the tail of the planes.
        if (next_frame_ >= limit) {
            return RawStep{};  // the declared end
        }
        s.buffer.frames =
            static_cast<std::size_t>(std::min<std::uint64_t>(s.buffer.frames, limit - next_frame_));
    }
    next_frame_ += s.buffer.frames;
    return s;
}

RawStep TrackReader::step_raw() {
    // One packet can yield several frames, so the decoder is emptied before more input is read.
    // Only EAGAIN falls through to the reading below.
    if (codec_ && !drained_) {
        const int got = codec_.receive(*frame_);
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

    if (pending_) {
        // seek has already taken this packet out of the container; reading on without using it
        // would lose the first audio after the seek.
        ffmpeg::move_packet(*packet_, *pending_);
        pending_.reset();
    } else {
        const int read = format_.read_packet(*packet_);
        if (read == AVERROR_EOF) {
            draining_ = true;
            if (codec_) {
                // Tells the decoder that no input follows, so that it gives up the frames it still
                // holds. The nested call cannot read again: with draining_ set it either returns
                // what the decoder gives or stops at the end-of-stream check.
                codec_.send_end();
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
    }
    if (packet_->stream_index != stream_->index) {
        // Returning here rather than looping keeps a step to at most one packet, even where
        // another stream fills a long stretch of the file.
        ffmpeg::release_packet(*packet_);
        RawStep s;
        s.kind = Kind::OtherTrack;
        return s;
    }
    return opus_ ? decode_opus(*packet_) : decode_packet(*packet_);
}

// Sends one packet and tries for its first frame straight away; further frames of the same packet
// come from the receive at the top of step_raw.
RawStep TrackReader::decode_packet(const AVPacket& packet) {
    const int sent = codec_.send(packet);
    if (sent == AVERROR_INVALIDDATA) {
        RawStep s;
        s.kind = Kind::BadPacket;
        s.bad_frames = packet_frames(packet);
        return s;
    }
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
        return with_error(is_io_error(sent) ? Kind::ReadError : Kind::OtherError, sent);
    }
    const int got = codec_.receive(*frame_);
    if (got == 0) {
        return deliver_frame();
    }
    if (got == AVERROR(EAGAIN)) {
        RawStep s;
        // The packet was accepted, but the decoder needs more input before it can give a frame.
        s.kind = Kind::Decoded;
        return s;
    }
    if (got == AVERROR_INVALIDDATA) {
        RawStep s;
        s.kind = Kind::BadPacket;
        s.bad_frames = packet_frames(packet);
        return s;
    }
    if (got == AVERROR_EOF) {
        return RawStep{};
    }
    return with_error(is_io_error(got) ? Kind::ReadError : Kind::OtherError, got);
}

std::optional<std::uint64_t> TrackReader::seek(double seconds) {
    // Past a known end the reader refuses; with an unknown length the track just ends there.
    const double rate = setup_.source_rate;
    // The end itself is still a valid target: with a limit of 441000 at 44100 Hz, 10.0 s is
    // accepted and 10.1 s (445410 frames) is refused.
    if (setup_.frame_limit > 0 &&
        std::max(0.0, seconds) * rate > static_cast<double>(setup_.frame_limit)) {
        return std::nullopt;
    }
    const AVRational tb = stream_->time_base;
    const double units = ffmpeg::units_of(seconds, tb);
    const auto target = units >= 9.2e18 ? std::numeric_limits<std::int64_t>::max()
                                        : static_cast<std::int64_t>(units);
    std::int64_t wanted = target;
    if (stream_->start_time != AV_NOPTS_VALUE && stream_->start_time > 0) {
        // Packet times include the stream's start offset while `seconds` counts from zero, so the
        // offset is added before seeking and before the comparison with the packet found.
        wanted += stream_->start_time;
    }
    if (format_.seek(*stream_, wanted) < 0) {
        return std::nullopt;
    }
    draining_ = drained_ = false;
    // The reader does not say where decoding resumes: the first packet of the track does.
    auto next = ffmpeg::make_packet();
    for (;;) {
        if (format_.read_packet(*next) < 0) {
            next_frame_ = setup_.frame_limit;  // nothing after the target: the track ends there
            return 0;
        }
        if (next->stream_index == stream_->index) {
            break;
        }
    }
    const std::int64_t actual = ffmpeg::packet_time(*next);
    pending_ = std::move(next);
    const double target_frame = std::round(std::max(0.0, seconds) * rate);
    std::uint64_t skip = 0;
    // Seeking to 10 s at 48000 Hz and landing on a packet at 9.98 s gives a skip of 960;
    // next_frame_ becomes 480000 - 960 = 479040, the index of that packet's first frame. A packet
    // without a time, or at or after the target, gives a skip of 0.
    if (actual != AV_NOPTS_VALUE && actual < wanted) {
        const double delta_s = ffmpeg::seconds_of(static_cast<double>(wanted - actual), tb);
        const double frames = std::round(delta_s * rate);
        skip = frames >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max()
                                : static_cast<std::uint64_t>(std::max(0.0, frames));
    }
    const auto resume_at = target_frame >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max()
                                                  : static_cast<std::uint64_t>(target_frame);
    // Guards the unsigned subtraction, which would wrap if the skip were larger than the target.
    next_frame_ = resume_at > skip ? resume_at - skip : 0;
    return skip;
}

// Drops what the decoders remember from the old position and lets a drained one take input again.
// pending_ and next_frame_ are left alone, so a call after seek keeps the new position.
void TrackReader::reset_decoder() {
    if (codec_) {
        codec_.flush();
    }
    if (opus_) {
        opus_->reset();
    }
    draining_ = drained_ = false;
}

}  // namespace zuno::audio::decode
