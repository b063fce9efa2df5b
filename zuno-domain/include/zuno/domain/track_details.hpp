#pragma once
// One track in full for the inspector (tags, stream and file, what the history says, which
// lyrics sources it has), and the accent colours of a cover.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// Each value as the file's tags state it; absent when the tag is.
struct ReplayGainDto {
    std::optional<double> track_gain_db;
    std::optional<double> track_peak;
    std::optional<double> album_gain_db;
    std::optional<double> album_peak;
    bool operator==(const ReplayGainDto&) const = default;
};

struct TrackTechnicalDto {
    std::optional<std::string> container;
    std::optional<std::string> codec;
    std::optional<std::int32_t> bitrate_kbps;
    std::optional<std::int32_t> sample_rate_hz;
    std::optional<std::int32_t> bit_depth;
    std::optional<std::int32_t> channels;
    std::int64_t size_bytes = 0;
    ReplayGainDto replay_gain;
    bool operator==(const TrackTechnicalDto&) const = default;
};

// Over the track's play events; the times are of plays that counted.
struct TrackStatsDto {
    std::int64_t play_count = 0;
    std::int64_t skip_count = 0;
    std::int64_t total_played_ms = 0;
    std::optional<std::int64_t> first_played_at;
    std::optional<std::int64_t> last_played_at;
    bool operator==(const TrackStatsDto&) const = default;
};

struct TrackDetailsDto {
    std::int64_t id = 0;
    std::string title;
    std::string artist;  // empty when there is none
    std::string album;   // empty when the track has no album
    std::optional<std::string> album_artist;
    std::optional<std::string> composer;
    std::optional<std::string> genre;
    std::optional<std::int32_t> year;
    std::optional<std::string> date_text;
    std::optional<std::int32_t> track_num;
    std::optional<std::int32_t> track_total;
    std::optional<std::int32_t> disc_num;
    std::optional<std::int32_t> disc_total;
    std::optional<double> bpm;  // not finite: written null
    bool compilation = false;
    std::optional<std::string> isrc;
    std::optional<std::string> comment;
    std::int64_t duration_ms = 0;
    std::string cover_hash;  // empty: no cover
    std::int64_t added_at = 0;
    std::string path;  // for display and copying only; never sent back
    bool unavailable = false;
    TrackTechnicalDto technical;
    TrackStatsDto stats;
    std::vector<std::string> lyrics_sources;  // ascending source names
    bool has_musicbrainz_id = false;
    bool operator==(const TrackDetailsDto&) const = default;
};

// Both `#rrggbb`.
struct CoverAccentDto {
    std::string light;
    std::string dark;
    bool operator==(const CoverAccentDto&) const = default;
};

// `track_details`, and `cover_accent`, whose success is null for a cover without an accent.
using TrackDetailsResult = std::expected<TrackDetailsDto, AppErrorWire>;
using CoverAccentResult = std::expected<std::optional<CoverAccentDto>, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(ReplayGainDto);
ZUNO_WIRE_RECORD_CODEC(TrackTechnicalDto);
ZUNO_WIRE_RECORD_CODEC(TrackStatsDto);
ZUNO_WIRE_RECORD_CODEC(TrackDetailsDto);
ZUNO_WIRE_RECORD_CODEC(CoverAccentDto);

}  // namespace zuno::domain::wire
