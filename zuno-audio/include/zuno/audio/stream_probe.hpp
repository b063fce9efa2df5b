#pragma once
// What FFmpeg's demuxer says of a file's first audio stream, read without decoding: the
// library scan asks it for what the tag reader cannot tell (the codec inside an MP4 file, the
// properties of an MP4 sample entry it does not read, and those of raw ADTS AAC).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zuno::audio {

struct StreamProbe {
    std::string codec;  // FFmpeg's codec name: "aac", "alac", "mp3", "flac", ...
    std::uint32_t sample_rate_hz = 0;
    std::uint32_t channels = 0;
    std::uint32_t bit_depth = 0;     // 0 when the stream does not tell
    std::int64_t duration_ms = 0;    // FFmpeg's figure; an estimate for raw streams
    std::uint64_t bit_rate_bps = 0;  // the stream's, else the container's; 0 when unknown
};

// What the caller needs of a probe.
enum class ProbeNeeds {
    Everything,  // every field, from FFmpeg's analysis of the first frames
    // The codec only: taken from the container header without decoding when the header tells
    // every audio stream's codec, channels and sample rate; the other fields are then the
    // header's, which may be less complete.
    Codec,
};

// Opens `path` without following a link or blocking (a regular file only), reads at most
// `read_budget` bytes through an 8 KiB buffer and answers the first audio stream; nothing when
// the file cannot be opened, recognised or read, or has no audio stream.
std::optional<StreamProbe> probe_audio_stream(const std::filesystem::path& path,
                                              std::uint64_t read_budget,
                                              ProbeNeeds needs = ProbeNeeds::Everything);

}  // namespace zuno::audio
