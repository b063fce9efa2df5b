#pragma once
// The record of one audio file from what its reader found: the chosen tag's fields with their
// fall-backs, the numbers, the lyrics, the codec and container of its kind, the technical
// properties and one embedded picture. The lyrics step lists the file's folder unless it is
// given the walk's index of sidecar files; nothing else touches the disk.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "zuno/core/lib/taglib/tag_view.hpp"
#include "zuno/core/mediascan/scanned_media.hpp"

namespace zuno::core::mediascan {

struct MediaProperties {
    std::int64_t duration_ms = 0;
    std::uint32_t bitrate_kbps = 0;  // 0: none
    std::uint32_t sample_rate_hz = 0;
    std::uint32_t bit_depth = 0;
    std::uint32_t channels = 0;
    std::optional<std::string> mp4_codec;  // "aac", "alac", "mp3" or "flac"; MP4 only
};

// The file stem (the name up to its last dot; ".flac" and ".." are stems as a whole) cut to
// 4,096 bytes; "Unknown Title" without a file name or for a stem that is not UTF-8.
std::string title_from_file_name(const std::filesystem::path& path);

// The year of a year or date text: four ASCII digits after leading white space.
std::optional<std::uint32_t> year_from_text(std::string_view text);

// An optional "+", then decimal digits only, within 32 bits.
std::optional<std::uint32_t> tag_number(std::string_view text);

// The codec and container names of a kind; MP4's codec is `mp4_codec`, else "aac".
struct CodecNames {
    std::optional<std::string> codec;
    std::optional<std::string> container;
};
CodecNames codec_names(taglib::ContainerKind kind, const std::optional<std::string>& mp4_codec);

// Every field but size, time and read time, which the caller sets. Logs "Embedded pictures
// over the size limit, ignoring them" when the tag has pictures and none is small enough.
// The sidecar lyrics come from `sidecars` when given (see file_lyrics.hpp).
ScannedMedia media_record(const taglib::TagView& view, const MediaProperties& properties,
                          const std::filesystem::path& path,
                          std::span<const std::string> separators,
                          const lyrics::SidecarIndex* sidecars = nullptr);

}  // namespace zuno::core::mediascan
