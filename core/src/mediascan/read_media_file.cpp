/*
 * Turns one audio file into a ScannedMedia record, or into a Warning-level AppError that carries
 * the path and a cause. The file is opened once, and both the container guess and the tag parser
 * read through that descriptor and one shared ReadBudget. The stream probe works from the path
 * instead, with the same budget figure passed separately, and runs only for MP4 and ADTS. Control
 * goes open, guess, tags, properties, record, and the first step that fails ends the read; a
 * failed probe alone does not.
 */
#include "zuno/core/mediascan/read_media_file.hpp"

#include <chrono>
#include <limits>

#include "lib/taglib/tag_reader.hpp"
#include "zuno/audio/stream_probe.hpp"
#include "zuno/core/mediascan/container_guess.hpp"
#include "zuno/core/mediascan/media_record.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/fs/file_safety_error.hpp"
#include "zuno/fs/no_follow_open.hpp"

namespace zuno::core::mediascan {
namespace {

using domain::AppError;
using domain::ErrorCause;
using taglib::ContainerKind;
using ::zuno::fs::path_display;

// Appends the path straight after `message`, so a message has to bring its own separator, as in
// "Could not open audio file at: ".
AppError read_error(std::string_view code, std::string_view message,
                    const std::filesystem::path& path, std::shared_ptr<const ErrorCause> cause) {
    AppError error(code, domain::Severity::Warning, std::string(message) + path_display(path));
    return attach_error_source(std::move(error), std::move(cause));
}

std::shared_ptr<const ErrorCause> cause_text(std::string text) {
    return std::make_shared<const ErrorCause>(std::move(text));
}

// Lets through only the four listed names, compared exactly; another codec, such as "opus", gives
// nullopt although the probe succeeded.
std::optional<std::string> mp4_codec_of(const audio::StreamProbe& probe) {
    for (const std::string_view known : {"aac", "alac", "mp3", "flac"}) {
        if (probe.codec == known) {
            return probe.codec;
        }
    }
    return std::nullopt;
}

// Rounds to the nearest kbps: 127,600 bps becomes 128,100 / 1000 = 128, and 499 bps becomes 0. The
// cap keeps a huge rate from wrapping in the narrowing cast.
std::uint32_t kbps_of(std::uint64_t bps) {
    const std::uint64_t kbps = (bps + 500) / 1000;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(kbps, UINT32_MAX));
}

// The properties TagLib read, completed by FFmpeg's probe where TagLib has none: the whole set
// for ADTS, the codec of MP4 and the stream figures of an MP4 sample entry TagLib does not read.
MediaProperties resolve_properties(ContainerKind kind,
                                   const std::optional<taglib::ReadProperties>& read,
                                   const std::filesystem::path& path, std::uint64_t budget) {
    MediaProperties out;
    if (read) {
        out.duration_ms = read->duration_ms;
        out.bitrate_kbps = read->bitrate_kbps;
        out.sample_rate_hz = read->sample_rate_hz;
        out.bit_depth = read->bit_depth;
        out.channels = read->channels;
    }
    // For the other containers the figures from TagLib are final and the file is not probed.
    if (kind != ContainerKind::Mp4 && kind != ContainerKind::Aac) {
        return out;
    }
    // An MP4 file whose sample entry TagLib read needs only the codec of the probe.
    const bool codec_only = kind == ContainerKind::Mp4 && out.sample_rate_hz != 0;
    const auto probe = audio::probe_audio_stream(
        path, budget, codec_only ? audio::ProbeNeeds::Codec : audio::ProbeNeeds::Everything);
    // A failed probe is no error here: an MP4 keeps what TagLib read and has no codec, while a
    // file left without figures is refused later by has_audio.
    if (!probe) {
        return out;
    }
    // ADTS takes the five figures from the probe even where TagLib gave some, so the set never
    // mixes two sources.
    if (kind == ContainerKind::Aac) {
        out.duration_ms = probe->duration_ms;
        out.bitrate_kbps = kbps_of(probe->bit_rate_bps);
        out.sample_rate_hz = probe->sample_rate_hz;
        out.channels = probe->channels;
        out.bit_depth = probe->bit_depth;
        return out;
    }
    out.mp4_codec = mp4_codec_of(*probe);
    // A sample rate of 0 marks a sample entry TagLib did not read. Duration and bit rate still
    // stay as TagLib gave them.
    if (out.sample_rate_hz == 0) {
        out.sample_rate_hz = probe->sample_rate_hz;
        out.channels = probe->channels;
        out.bit_depth = probe->bit_depth;
    }
    return out;
}

// One nonzero figure out of the three is enough; a bit rate or bit depth alone does not count as
// audio.
bool has_audio(const MediaProperties& properties) {
    return properties.sample_rate_hz != 0 || properties.channels != 0 ||
           properties.duration_ms != 0;
}

domain::UtcDateTime now_utc() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    // Only the part below one second is left, so it stays under 1,000,000,000 and fits 32 bits:
    // 1.25 s splits into 1 and 250,000,000.
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    return domain::UtcDateTime::from_unix(seconds.count(),
                                          static_cast<std::uint32_t>(nanos.count()))
        .value_or(domain::UtcDateTime{});
}

}  // namespace

MediaResult read_media_file_with_budget(const std::filesystem::path& path,
                                        std::span<const std::string> separators,
                                        std::uint64_t budget,
                                        const lyrics::SidecarIndex* sidecars) {
    auto opened = ::zuno::fs::open_regular_no_follow(path);
    if (!opened) {
        // Only the cause is taken from the converted error; its code and message give way to the
        // ones built here.
        return std::unexpected(read_error("ERROR_OPEN_FILE", "Could not open audio file at: ", path,
                                          ::zuno::fs::to_app_error(opened.error()).source()));
    }
    // Refers into `opened`, which therefore has to live until the size and time are stored below.
    const struct stat& info = opened->info;
    // A negative st_size is raised to 0 first, since the cast to unsigned would turn it into an
    // enormous length.
    const auto length = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));

    ::zuno::fs::DescriptorSource source(opened->file.fd());
    ::zuno::fs::ReadBudget reads(source, budget);
    const auto kind = guess_container(path, reads, length);
    if (!kind) {
        return std::unexpected(read_error("ERROR_PARSE_METADATA",
                                          "Failed to determine audio container: ", path,
                                          cause_text(kind.error().message())));
    }
    auto contents = taglib::read_tag_file(reads, length, path_display(path), *kind);
    if (!contents) {
        return std::unexpected(read_error("ERROR_PARSE_METADATA",
                                          "Could not parse audio metadata: ", path,
                                          cause_text(std::move(contents.error().text))));
    }
    const MediaProperties properties =
        resolve_properties(*kind, contents->properties, path, budget);
    // Tags may parse well in a file without a stream, so this check is what keeps such a file from
    // becoming a record.
    if (!has_audio(properties)) {
        return std::unexpected(read_error("ERROR_PARSE_METADATA",
                                          "Could not parse audio metadata: ", path,
                                          cause_text("no audio stream found")));
    }
    ScannedMedia media = media_record(contents->view, properties, path, separators, sidecars);
    // Size and time come from the stat that came with the open file, so they describe the file
    // that was read even if the path has been replaced since.
    media.size_bytes = clamp_size_bytes(length);
    media.mtime_ms = mtime_ms_from(info.st_mtim);
    media.read_at = now_utc();
    return media;
}

MediaResult read_media_file(const std::filesystem::path& path,
                            std::span<const std::string> separators,
                            const lyrics::SidecarIndex* sidecars) {
    return read_media_file_with_budget(path, separators, ::zuno::fs::kTagReadBudgetBytes, sidecars);
}

// Probes the file afresh without reading tags. A failed probe and a codec outside the known four
// both give nullopt, so a caller cannot tell them apart.
std::optional<std::string> mp4_codec_name(const std::filesystem::path& path) {
    const auto probe =
        audio::probe_audio_stream(path, ::zuno::fs::kTagReadBudgetBytes, audio::ProbeNeeds::Codec);
    return probe ? mp4_codec_of(*probe) : std::nullopt;
}

}  // namespace zuno::core::mediascan
