#pragma once
// What the library scan knows about a file beyond the track record's own fields: the lyrics
// texts it found and the richer tags and stream data. None of it crosses to the web view.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/lyrics_source.hpp"

namespace zuno::domain {

// One lyrics text found by the scan.
struct LyricsCandidate {
    LyricsSource source = LyricsSource::Sidecar;
    std::string content;                        // exactly as read
    std::optional<std::int64_t> file_mtime_ms;  // the sidecar file's modification time

    bool operator==(const LyricsCandidate&) const = default;
};

// Where a stored cover picture came from; the names are the values of `covers.source`.
enum class CoverSource : std::uint8_t {
    Embedded,
    Folder,
    Online,
    User,
};
std::string_view cover_source_name(CoverSource source);

// The cover picture the scan stored for a track.
struct CoverInfo {
    std::string hash;
    CoverSource source = CoverSource::Embedded;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::optional<std::string> accent;       // for light surfaces
    std::optional<std::string> accent_dark;  // for dark surfaces

    bool operator==(const CoverInfo&) const = default;
};

// The slice of an audio file that a CUE track plays.
struct CueSlice {
    std::int64_t cue_start_ms = 0;
    std::int64_t cue_end_ms = 0;

    bool operator==(const CueSlice&) const = default;
};

struct TrackExtras {
    std::optional<double> bpm;
    std::optional<double> rg_track_gain_db;
    std::optional<double> rg_track_peak;
    std::optional<double> rg_album_gain_db;
    std::optional<double> rg_album_peak;
    std::optional<CueSlice> cue;        // absent for an ordinary file
    std::vector<std::string> artists;   // main artists, in tag order
    std::vector<std::string> featured;  // split off the artist text
    std::vector<std::string> album_artists;
    std::vector<std::string> composers;
    std::vector<std::string> genres;
    std::optional<std::string> sort_title;
    std::optional<std::string> artist_sort;
    std::optional<std::string> album_artist_sort;
    std::optional<std::string> album_sort;
    std::optional<std::string> date_text;  // the date tag as written
    std::optional<std::string> isrc;
    std::optional<std::string> mb_recording_id;
    std::optional<std::string> mb_track_id;
    std::optional<std::string> mb_release_id;
    std::optional<std::string> codec;
    std::optional<std::string> container;
    std::optional<CoverInfo> cover;
    std::optional<std::uint32_t> bitrate_kbps;
    std::optional<std::uint32_t> sample_rate_hz;
    std::optional<std::uint32_t> bit_depth;
    std::optional<std::uint32_t> channels;
    std::optional<std::uint8_t> rating;  // from the tags, in half stars
    bool compilation = false;
    bool has_embedded_lyrics = false;

    bool operator==(const TrackExtras&) const = default;
};

}  // namespace zuno::domain
