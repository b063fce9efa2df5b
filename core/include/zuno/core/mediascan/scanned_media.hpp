#pragma once
// What reading one audio file gives: the track's values as the tags and properties say them,
// the lyrics found with it and the bytes of one embedded picture. The caller adds the file
// key, the cover and the CUE slice.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/domain/track_extras.hpp"
#include "zuno/domain/utc_date_time.hpp"

namespace zuno::core::mediascan {

inline constexpr std::size_t kMaxNameBytes = 4'096;
inline constexpr std::size_t kMaxCommentBytes = 1'048'576;
inline constexpr std::size_t kMaxCoverImageBytes = 20'971'520;

struct ScannedMedia {
    std::filesystem::path path;  // as given
    std::string title;           // never empty; the fall-backs stand in for missing tags
    std::string artist;
    std::string album;
    std::string album_artist;
    std::optional<std::string> composer;
    std::optional<std::string> genre_text;
    std::optional<std::string> comment;
    std::optional<std::uint32_t> year;
    std::optional<std::uint32_t> track_no;
    std::optional<std::uint32_t> track_total;
    std::optional<std::uint32_t> disc_no;
    std::optional<std::uint32_t> disc_total;
    std::int64_t duration_ms = 0;
    std::int64_t size_bytes = 0;
    std::int64_t mtime_ms = 0;  // 0 before 1970
    domain::UtcDateTime read_at;
    // The tag fields, and codec, container, bit rate, sample rate, bit depth and channels.
    domain::TrackExtras extras;
    std::vector<domain::LyricsCandidate> lyrics;  // the embedded entry, then the sidecar one
    std::int64_t lyrics_stamp = 0;
    std::optional<std::string> cover_image;  // at most 20 MiB
};

using MediaResult = std::expected<ScannedMedia, domain::AppError>;

// The reader of one audio file (`read_media_file`): blocking; fails with ERROR_OPEN_FILE,
// ERROR_PARSE_METADATA or another code. It may throw; read_media_file_guarded contains that.
// `sidecars` is the index of a scan's walk to look the sidecar lyrics up in; without one the
// file's folder is listed.
using ReadMediaFile = std::function<MediaResult(const std::filesystem::path& path,
                                                std::span<const std::string> separators,
                                                const lyrics::SidecarIndex* sidecars)>;

// A tag number as the track keeps it: above 2,147,483,647 it is absent.
std::optional<std::int32_t> track_number(std::optional<std::uint32_t> value);

// The track of the record: the same values under the track's names (`genre` from
// `genre_text`, `track_num` from `track_no`, `created_at` from `read_at`, ...). The picture
// bytes are not part of it; id, file key, cover and missing time stay empty.
domain::Track track_from_media(ScannedMedia media);

}  // namespace zuno::core::mediascan
