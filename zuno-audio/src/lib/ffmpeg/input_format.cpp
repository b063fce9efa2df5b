#include "lib/ffmpeg/input_format.hpp"

#include <limits>

namespace zuno::audio::ffmpeg {
namespace {

// Whether every audio stream's header tells its codec and channel count, the parameters a
// stream is chosen by.
bool audio_header_complete(const AVFormatContext& context) {
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVCodecParameters& par = *context.streams[i]->codecpar;
        if (par.codec_type == AVMEDIA_TYPE_AUDIO &&
            (par.codec_id == AV_CODEC_ID_NONE || par.ch_layout.nb_channels <= 0 ||
             par.sample_rate <= 0)) {
            return false;
        }
    }
    return context.nb_streams > 0;
}

}  // namespace

std::expected<const AVInputFormat*, int> probe_input_format(IoContext& io, const std::string& url,
                                                            int probe_bytes) {
    const AVInputFormat* format = nullptr;
    if (const int probed = av_probe_input_buffer2(io.get(), &format, url.c_str(), nullptr, 0,
                                                  static_cast<unsigned>(probe_bytes));
        probed < 0) {
        return std::unexpected(probed);
    }
    return format;
}

std::expected<InputFormat, int> InputFormat::open(IoContext& io, const std::string& url,
                                                  const AVInputFormat& format, StreamInfo info) {
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        return std::unexpected(AVERROR(ENOMEM));
    }
    raw->pb = io.get();
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (const int opened = avformat_open_input(&raw, url.c_str(), &format, nullptr); opened < 0) {
        return std::unexpected(opened);  // FFmpeg has freed the context
    }
    InputFormat input{FormatContext(raw)};
    if (info == StreamInfo::HeaderWhenComplete && audio_header_complete(*raw)) {
        return input;
    }
    if (const int found = avformat_find_stream_info(raw, nullptr); found < 0) {
        return std::unexpected(found);
    }
    return input;
}

std::span<AVStream* const> InputFormat::streams() const {
    return {context_->streams, context_->nb_streams};
}

AVStream* InputFormat::choose_audio_stream(const std::function<bool(AVCodecID)>& allowed) {
    AVStream* chosen = nullptr;
    for (AVStream* s : streams()) {
        // Video, cover pictures and data streams count as the null codec, and so does an
        // audio stream whose channels nothing in the data tells: a reader that takes any
        // bytes as a headerless stream (FLAC, MPEG audio, ADTS) makes one of a text file.
        if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
            !(s->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
            s->codecpar->ch_layout.nb_channels > 0 && allowed(s->codecpar->codec_id)) {
            chosen = s;
            break;
        }
    }
    if (chosen) {
        for (AVStream* s : streams()) {
            if (s != chosen) {
                s->discard = AVDISCARD_ALL;
            }
        }
    }
    return chosen;
}

int InputFormat::read_packet(AVPacket& packet) {
    av_packet_unref(&packet);
    return av_read_frame(context_.get(), &packet);
}

int InputFormat::seek(const AVStream& stream, std::int64_t target) {
    return avformat_seek_file(context_.get(), stream.index,
                              std::numeric_limits<std::int64_t>::min(), target, target, 0);
}

}  // namespace zuno::audio::ffmpeg
