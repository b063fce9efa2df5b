/*
 * Reads an audio file's basic properties through FFmpeg without decoding it to samples here. The
 * file is opened first, then its format is guessed from the head, the container opened and an
 * audio stream chosen; failure at any of these steps gives an empty result. Properties that are
 * missing do not fail the probe.
 */
#include "zuno/audio/stream_probe.hpp"

#include "lib/ffmpeg/input_format.hpp"
#include "lib/ffmpeg/io_context.hpp"
#include "lib/ffmpeg/log_bridge.hpp"
#include "zuno/fs/no_follow_open.hpp"

extern "C" {
#include <libavutil/avutil.h>
}

namespace zuno::audio {
namespace {

constexpr int kProbeBufferBytes = 8'192;
constexpr int kProbeHeadBytes = 1 << 20;

// Zero stands for unknown: negative values and those too large for 32 bits become 0 instead of
// wrapping.
std::uint32_t positive_u32(std::int64_t value) {
    return value > 0 && value <= UINT32_MAX ? static_cast<std::uint32_t>(value) : 0;
}

}  // namespace

std::optional<StreamProbe> probe_audio_stream(const std::filesystem::path& path,
                                              std::uint64_t read_budget, ProbeNeeds needs) {
    ffmpeg::install_log_bridge();
    auto opened = fs::open_regular_no_follow(path);
    if (!opened) {
        return std::nullopt;
    }
    // Declared before `format`, so it is destroyed after the format context that reads through it.
    auto io = ffmpeg::IoContext::over(std::move(opened->file), kProbeBufferBytes, read_budget);
    if (!io) {
        return std::nullopt;
    }
    // Only a label, since the bytes come through `io`.
    const std::string url = "probe";
    const auto input = ffmpeg::probe_input_format(*io, url, kProbeHeadBytes);
    if (!input || *input == nullptr) {
        return std::nullopt;
    }
    auto format = ffmpeg::InputFormat::open(*io, url, **input,
                                            needs == ProbeNeeds::Codec
                                                ? ffmpeg::StreamInfo::HeaderWhenComplete
                                                : ffmpeg::StreamInfo::Full);
    if (!format) {
        return std::nullopt;
    }
    // The predicate accepts every codec, so a stream is not turned down here for its codec.
    const AVStream* stream = format->choose_audio_stream([](AVCodecID) { return true; });
    if (stream == nullptr) {
        return std::nullopt;
    }
    const AVCodecParameters& par = *stream->codecpar;
    StreamProbe probe;
    probe.codec = avcodec_get_name(par.codec_id);
    probe.sample_rate_hz = positive_u32(par.sample_rate);
    probe.channels = positive_u32(par.ch_layout.nb_channels);
    probe.bit_depth = positive_u32(par.bits_per_raw_sample);
    const AVFormatContext& context = format->context();
    // The stream's own duration is preferred and counts in its time base: 441000 ticks of 1/44100
    // s give 10000 ms. The container's counts in microseconds, so 2500000 gives 2500 ms.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        probe.duration_ms = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    } else if (context.duration != AV_NOPTS_VALUE && context.duration > 0) {
        probe.duration_ms = av_rescale(context.duration, 1000, AV_TIME_BASE);
    }
    // The container's rate is a fallback because it covers all its streams, not just the audio.
    probe.bit_rate_bps = par.bit_rate > 0       ? static_cast<std::uint64_t>(par.bit_rate)
                         : context.bit_rate > 0 ? static_cast<std::uint64_t>(context.bit_rate)
                                                : 0;
    return probe;
}

}  // namespace zuno::audio
