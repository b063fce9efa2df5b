/*
 * Opens a track in stages: checked file, recognised container, chosen stream, codec, then sample
 * chain, with the first failure returned as an AudioError. The resulting TrackDecoder holds all
 * state that later calls share: decode_track_chunk steps it and seek_track_decoder repositions it.
 * A requested range is applied last, because finding its start uses the same seek and therefore
 * needs a finished reader and chain. A frame count of 0 means an unknown length throughout.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "chain/sample_chain.hpp"
#include "decode/formats.hpp"
#include "decode/mp3_gapless.hpp"
#include "decode/rate_bounds.hpp"
#include "decode/track_decoder.hpp"
#include "decode/track_reader.hpp"
#include "lib/ffmpeg/error.hpp"
#include "lib/ffmpeg/log_bridge.hpp"
#include "lib/ffmpeg/time_base.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::audio::decode {
namespace {

constexpr std::string_view kTarget = "zuno_audio::decode";
constexpr int kProbeBytes = 1 << 20;
// Ceiling on the packet size a file may declare. FLAC's 16-bit block size reaches at most 65535,
// so it is not cut.
constexpr std::uint32_t kMaxPacketFrames = 65536;

// The file name's extension (empty when it has none), as a hint to the format probe.
std::string probe_hint(const std::filesystem::path& path) {
    return std::string(domain::text::file_extension(path.filename().native()));
}

// Rounds to the nearest millisecond: 1000 frames at 44100 Hz give 1022050 / 44100 = 23. The
// 128-bit product cannot overflow. The rate must not be 0, which the bounds check in open_reader
// ensures.
std::uint64_t saturating_frames_to_ms(std::uint64_t frames, std::uint32_t rate) {
    const unsigned __int128 v = static_cast<unsigned __int128>(frames) * 1000 + rate / 2;
    const unsigned __int128 ms = v / rate;
    return ms > std::numeric_limits<std::uint64_t>::max()
               ? std::numeric_limits<std::uint64_t>::max()
               : static_cast<std::uint64_t>(ms);
}

std::uint64_t declared_frames(const AVFormatContext& format, const AVStream& stream,
                              std::uint32_t rate) {
    if (format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
        return 0;  // an estimate from the bit rate is no frame count
    }
    const AVRational per_frame{1, static_cast<int>(rate)};
    std::int64_t frames = 0;
    // The stream's own duration wins; the container's, in AV_TIME_BASE units, is the fallback.
    // When neither is known, frames stays 0.
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) {
        frames = ffmpeg::rescale(stream.duration, stream.time_base, per_frame);
    } else if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
        frames = ffmpeg::rescale(format.duration, AVRational{1, AV_TIME_BASE}, per_frame);
    }
    return frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
}

// FLAC's largest block from STREAMINFO (bytes 2–3 of the 34-byte block).
std::uint32_t flac_max_block(const AVCodecParameters& par) {
    if (par.extradata && par.extradata_size >= 34) {
        // The two bytes are big-endian: 10 00 gives 4096. Too little extradata gives 0, which
        // sends open_codec on to its other sources.
        return static_cast<std::uint32_t>(par.extradata[2] << 8 | par.extradata[3]);
    }
    return 0;
}

bool is_mpeg_audio(AVCodecID codec) {
    return codec == AV_CODEC_ID_MP3 || codec == AV_CODEC_ID_MP2 || codec == AV_CODEC_ID_MP1;
}

// MPEG audio declares whole frames: the decoder drops the encoder delay (the stream's start
// time) and, when a LAME tag records it, the padding beyond the decoder's own 529 samples.
std::uint64_t mp3_frames(const ffmpeg::IoContext& io, const AVStream& s, std::uint32_t rate,
                         std::uint64_t frames) {
    std::uint64_t start = 0;
    if (s.start_time != AV_NOPTS_VALUE && s.start_time > 0) {
        start = static_cast<std::uint64_t>(
            ffmpeg::rescale(s.start_time, s.time_base, AVRational{1, static_cast<int>(rate)}));
    }
    std::uint64_t end = 0;
    // The test also keeps the unsigned subtraction from wrapping. Padding of 1308 removes 779
    // frames, so 115200 declared frames with a start of 1105 leave 113316.
    if (auto g = read_mp3_gapless(io.read_head(64 * 1024)); g && g->padding > 529) {
        end = g->padding - 529;
    }
    // If the trims take up the whole count, the result is 0.
    return frames > start + end ? frames - start - end : 0;
}

// The frames the container declares for the stream, less what its decoder drops.
std::uint64_t playable_frames(const ffmpeg::IoContext& io, const ffmpeg::InputFormat& format,
                              const AVStream& stream, std::uint32_t rate) {
    const AVCodecParameters& par = *stream.codecpar;
    std::uint64_t frames = declared_frames(format.context(), stream, rate);
    // The same initial_padding goes to OpusStreamDecoder as its pre-skip, so the count loses just
    // what that decoder cuts at the front. Clamping at 0 keeps a negative value from becoming a
    // huge unsigned one.
    if (par.codec_id == AV_CODEC_ID_OPUS) {
        const auto delay = static_cast<std::uint64_t>(std::max(0, par.initial_padding));
        frames = frames > delay ? frames - delay : 0;
    }
    if (frames > 0 && is_mpeg_audio(par.codec_id)) {
        frames = mp3_frames(io, stream, rate, frames);
    }
    return frames;
}

std::unexpected<AudioError> probe_failure(int code) {
    return std::unexpected<AudioError>(audio_errors::Probe{ffmpeg::make_error(code)});
}

// The file behind our I/O context, checked as every file we read is.
std::expected<std::unique_ptr<ffmpeg::IoContext>, AudioError> open_input(
    const std::filesystem::path& path) {
    auto file = fs::open_file_checked(path);
    if (!file) {
        const auto& e = file.error();
        // The checked-open error is repacked as a SourceError, with its debug text kept as a
        // shared cause.
        return std::unexpected(audio_errors::OpenFile{
            path.string(), SourceError{"io", e.source().value(), e.display(),
                                       std::make_shared<const domain::ErrorCause>(e.debug())}});
    }
    auto io = ffmpeg::IoContext::over(std::move(*file));
    if (!io) {
        return probe_failure(AVERROR(ENOMEM));
    }
    return io;
}

// Recognises the container by its data (the name's extension as a hint) and opens it when it
// is one of ours.
std::expected<ffmpeg::InputFormat, AudioError> open_container(ffmpeg::IoContext& io,
                                                              const std::filesystem::path& path) {
    const std::string hint = probe_hint(path);
    // The probe sees a made-up name such as "track.flac": only the extension of the real path is
    // passed on, and the data itself comes from io.
    const std::string url = hint.empty() ? std::string("track") : "track." + hint;
    const auto input = ffmpeg::probe_input_format(io, url, kProbeBytes);
    if (!input) {
        return probe_failure(input.error());
    }
    // This test stands between probing and opening, so a demuxer outside the list never gets to
    // open the input.
    if (!container_allowed((*input)->name)) {
        return std::unexpected(audio_errors::Probe{ffmpeg::make_error(
            AVERROR_DEMUXER_NOT_FOUND, std::string("container not supported: ") + (*input)->name)});
    }
    auto format = ffmpeg::InputFormat::open(io, url, **input);
    if (!format) {
        return probe_failure(format.error());
    }
    return std::move(*format);
}

// The stream's decoder with what it tells about the stream.
struct OpenedCodec {
    // One of the two decoders is in use: for Opus `opus` is set and `codec` stays
    // default-constructed; for other codecs `opus` is null.
    ffmpeg::Decoder codec;
    std::unique_ptr<OpusStreamDecoder> opus;
    std::uint32_t channel_mask = 3;
    std::uint32_t max_packet_frames = 4096;
};

std::expected<OpenedCodec, AudioError> open_opus(const AVCodecParameters& par) {
    auto opus = OpusStreamDecoder::try_new(
        std::span<const std::uint8_t>(par.extradata,
                                      static_cast<std::size_t>(std::max(0, par.extradata_size))),
        static_cast<std::uint64_t>(std::max(0, par.initial_padding)));
    if (!opus) {
        // Keeps the two kinds of failure apart: a layout we do not support, such as more than two
        // channels, and a damaged header.
        const int code = opus.error().kind == OpusErrorKind::Unsupported ? AVERROR_PATCHWELCOME
                                                                         : AVERROR_INVALIDDATA;
        return std::unexpected(
            audio_errors::DecoderInit{ffmpeg::make_error(code, opus.error().message)});
    }
    OpenedCodec out;
    out.channel_mask = (*opus)->channel_mask();
    // decode_packet refuses anything longer than this, so it is a firm bound for the chain.
    out.max_packet_frames = kOpusMaxFrames;
    out.opus = std::move(*opus);
    return out;
}

std::expected<OpenedCodec, AudioError> open_codec(const AVStream& stream) {
    const AVCodecParameters& par = *stream.codecpar;
    if (par.codec_id == AV_CODEC_ID_OPUS) {
        return open_opus(par);
    }
    auto codec = ffmpeg::Decoder::open(stream);
    if (!codec) {
        return std::unexpected(audio_errors::DecoderInit{ffmpeg::make_error(codec.error())});
    }
    OpenedCodec out;
    // The first nonzero source wins: FLAC's largest block, the frame size in the stream
    // parameters, the opened decoder's frame size, then 4096. The order matters for FLAC, whose
    // blocks may vary in size, so the chain needs the largest.
    std::uint32_t declared = par.codec_id == AV_CODEC_ID_FLAC ? flac_max_block(par) : 0;
    if (declared == 0 && par.frame_size > 0) {
        declared = static_cast<std::uint32_t>(par.frame_size);
    }
    if (declared == 0 && codec->frame_size() > 0) {
        declared = static_cast<std::uint32_t>(codec->frame_size());
    }
    out.max_packet_frames = declared == 0 ? 4096 : std::min(declared, kMaxPacketFrames);
    const std::uint32_t mask = channel_mask_of(par.ch_layout);
    // A mask of 0 says nothing about the layout, so front left and front right (3) are assumed.
    out.channel_mask = mask == 0 ? 3u : mask;
    out.codec = std::move(*codec);
    return out;
}

struct Probed {
    std::unique_ptr<TrackReader> reader;
    std::uint64_t frames = 0;
    std::uint32_t max_packet_frames = 4096;
};

// Builds the reader from the file up. Ownership of the I/O context, the container and the codec
// passes to TrackReader at the end; on an earlier return the locals release whatever was opened so
// far.
std::expected<Probed, AudioError> open_reader(const TrackSpec& spec) {
    ffmpeg::install_log_bridge();
    auto io = open_input(spec.path);
    if (!io) {
        return std::unexpected(std::move(io.error()));
    }
    auto format = open_container(**io, spec.path);
    if (!format) {
        return std::unexpected(std::move(format.error()));
    }
    const AVStream* stream = format->choose_audio_stream(codec_allowed);
    if (!stream) {
        return std::unexpected(audio_errors::NoSupportedTrack{});
    }
    const AVCodecParameters& par = *stream->codecpar;
    // A stream that declares no rate is taken as 44100 Hz. Later divisions rely on the nonzero
    // rate that this default and the bounds check guarantee.
    const std::uint32_t rate =
        par.sample_rate > 0 ? static_cast<std::uint32_t>(par.sample_rate) : 44100;
    if (!rate_in_bounds(rate)) {
        return std::unexpected(audio_errors::NoSupportedTrack{});
    }
    // Must be computed before io and format are moved into the reader below.
    const std::uint64_t frames = playable_frames(**io, *format, *stream, rate);
    auto codec = open_codec(*stream);
    if (!codec) {
        return std::unexpected(std::move(codec.error()));
    }
    Probed out;
    out.frames = frames;
    out.max_packet_frames = codec->max_packet_frames;
    out.reader = std::make_unique<TrackReader>(std::move(*io), std::move(*format), *stream,
                                               std::move(codec->codec), std::move(codec->opus),
                                               ReaderSetup{rate, codec->channel_mask, frames});
    return out;
}

}  // namespace

// These are defaulted here, not in the header, because TrackReader is only declared there and
// unique_ptr needs the complete type to delete it.
TrackDecoder::TrackDecoder() = default;
TrackDecoder::TrackDecoder(TrackDecoder&&) noexcept = default;
TrackDecoder& TrackDecoder::operator=(TrackDecoder&&) noexcept = default;
TrackDecoder::~TrackDecoder() = default;

std::expected<OpenedTrack, AudioError> open_track_decoder(std::uint32_t device_rate,
                                                          std::uint8_t quality,
                                                          const dsp::ReplayGainSettings& gain,
                                                          const TrackSpec& spec,
                                                          std::uint64_t load_id) {
    const dsp::ReplayGainValues values{spec.track_gain_db, spec.track_peak, spec.album_gain_db,
                                       spec.album_peak};
    // Two layers of result come back: the outer error means the contained call itself broke down
    // and becomes Panicked, the inner one is an ordinary AudioError passed on unchanged. Both must
    // be checked before the track is taken out.
    auto built = domain::run_contained([&]() -> std::expected<OpenedTrack, AudioError> {
        auto probed = open_reader(spec);
        if (!probed) {
            return std::unexpected(std::move(probed.error()));
        }
        OpenedTrack opened;
        TrackDecoder& track = opened.decoder;
        const std::uint32_t rate = probed->reader->source_rate();
        const std::uint64_t frames = probed->frames;
        opened.duration_ms = frames == 0 ? 0 : saturating_frames_to_ms(frames, rate);

        chain::ChainSetup setup;
        setup.source_rate = rate;
        setup.device_rate = device_rate;
        setup.quality = quality;
        setup.channel_mask = probed->reader->channel_mask();
        setup.max_packet_frames = probed->max_packet_frames;
        if (frames > 0) {
            // Converts the length to device frames: 441000 frames at 44100 Hz become 480000 at
            // 48000 Hz. The product is 128 bits wide, and the result saturates instead of
            // wrapping.
            const unsigned __int128 e = static_cast<unsigned __int128>(frames) * device_rate / rate;
            setup.expected_frames = e > std::numeric_limits<std::uint64_t>::max()
                                        ? std::numeric_limits<std::uint64_t>::max()
                                        : static_cast<std::uint64_t>(e);
        }
        setup.gain_db = dsp::replaygain_db(gain, values, spec.auto_gain_flag);
        auto chain = chain::make_track_chain(setup);
        if (!chain) {
            return std::unexpected(std::move(chain.error()));
        }
        track.chain = std::move(*chain);
        track.replay_gain = values;
        track.auto_gain_flag = spec.auto_gain_flag;
        track.load_id = load_id;
        const AVRational tb = probed->reader->stream().time_base;
        // A time base that is not positive leaves the optional empty, so no negative number is
        // cast to unsigned.
        if (tb.num > 0 && tb.den > 0) {
            track.time_base =
                std::pair{static_cast<std::uint32_t>(tb.num), static_cast<std::uint32_t>(tb.den)};
        }
        track.container_track_id = static_cast<std::uint32_t>(probed->reader->stream().index);
        track.source_rate = rate;
        // Moved last, since the lines above still read the stream through probed->reader.
        track.reader = std::move(probed->reader);
        return opened;
    });
    if (!built) {
        return std::unexpected(audio_errors::Panicked{std::move(built.error().message)});
    }
    if (!*built) {
        return std::unexpected(std::move(built->error()));
    }
    OpenedTrack opened = std::move(**built);

    if (spec.range) {
        TrackDecoder& track = opened.decoder;
        const auto [start_ms, range_end] = *spec.range;
        // The end is limited to the track's length only when that is known. A 10000 ms track with
        // the range 9000 to 12000 ends at 10000 and lasts 1000 ms; a range starting at or after
        // the end fails below, which also keeps the subtraction from wrapping.
        const std::uint64_t end =
            opened.duration_ms > 0 ? std::min(range_end, opened.duration_ms) : range_end;
        if (end <= start_ms) {
            return std::unexpected(audio_errors::SeekFailed{});
        }
        opened.duration_ms = end - start_ms;
        const unsigned __int128 b =
            static_cast<unsigned __int128>(opened.duration_ms) * device_rate / 1000;
        // The range's length in device frames: 1500 ms at 48000 Hz gives 72000. The floor of 1
        // keeps a range that rounds down to nothing from getting a budget of 0.
        const std::uint64_t budget =
            std::max<std::uint64_t>(1, b > std::numeric_limits<std::uint64_t>::max()
                                           ? std::numeric_limits<std::uint64_t>::max()
                                           : static_cast<std::uint64_t>(b));
        track.chain.range_budget = budget;
        // Replaces the whole-file figure computed during setup, as only the range will be played.
        track.chain.expected_frames = budget;
        track.range_start_s = static_cast<double>(start_ms) / 1000.0;
        const auto plan = chain::plan_range_start(track.chain, track.range_start_s);
        // A target of 0 needs no seek, because the reader has just been opened and stands at the
        // start.
        if (plan.seek_target_s > 0.0) {
            const auto moved = seek_track_decoder(track, plan.seek_target_s);
            if (moved.outcome == SeekOutcome::Failed) {
                return std::unexpected(audio_errors::SeekFailed{});
            }
            if (moved.outcome == SeekOutcome::Panicked) {
                return std::unexpected(audio_errors::Panicked{moved.message});
            }
        }
        // Has to follow the seek, since seek_track_decoder zeroes output_discard_frames and
        // restarts the chain.
        chain::set_range_discard(track.chain, plan.discard_frames);
    }
    return opened;
}

SeekResult seek_track_decoder(TrackDecoder& track, double target_s) {
    // Drops what is left of an earlier discard, which would otherwise swallow audio after the new
    // target. It is cleared even if the seek then fails.
    track.chain.output_discard_frames = 0;
    const double t = std::max(target_s, 0.0);
    auto skip = domain::run_contained([&] { return track.reader->seek(t); });
    if (!skip) {
        return SeekResult{SeekOutcome::Panicked, std::move(skip.error().message)};
    }
    if (!*skip) {
        return SeekResult{SeekOutcome::Failed, {}};
    }
    // The reader returns how many source frames lie between where it landed and the target; they
    // are dropped while decoding, which makes the seek exact.
    track.chain.source_skip_frames = **skip;
    // The codec is reset only once the reader has moved, so that no state from the old position
    // leaks into the new audio.
    auto reset = domain::run_contained([&] { track.reader->reset_decoder(); });
    if (!reset) {
        return SeekResult{SeekOutcome::Panicked, std::move(reset.error().message)};
    }
    // Saved and put back around the restart, so the skip stands whatever the restart does to that
    // field.
    const std::uint64_t skip_frames = track.chain.source_skip_frames;
    chain::restart_chain_after_seek(track.chain);
    track.chain.source_skip_frames = skip_frames;
    // Lets a track that had already reached its end run and report its end again.
    track.end_reported = false;
    track.counters.reset_after_seek();
    return SeekResult{};
}

std::expected<void, AudioError> decode_track_chunk(TrackDecoder& track, std::vector<float>& chunk) {
    // The stepper holds only references, so building one per call loses nothing: the counters and
    // the pending skip live on in the track. Bad packets shrink that same source_skip_frames.
    PacketStepper stepper(*track.reader, track.counters, track.chain.source_skip_frames);
    return chain::decode_chunk_guarded(track.chain, stepper, chunk);
}

void log_skipped_packets(const TrackDecoder& track) {
    if (track.counters.skipped_packets > 0) {
        domain::log::warn(kTarget, "skipped undecodable packets",
                          {{"skipped", track.counters.skipped_packets}});
    }
}

}  // namespace zuno::audio::decode
