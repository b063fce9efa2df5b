#pragma once
// The time machine's listening report for a period: what it is asked for, the report and the
// rows of its lists (local days, top tracks, artists, albums, genres and discoveries).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/track_row.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// The heatmap's cells: weekday (Monday 0) × 24 + local hour.
inline constexpr std::size_t kHeatmapCells = 7 * 24;

struct TimeMachineArgs {
    std::optional<std::int64_t> from_ms;  // inclusive; absent: no lower bound
    std::optional<std::int64_t> to_ms;    // exclusive; absent: no upper bound
    bool operator==(const TimeMachineArgs&) const = default;
};

struct TimeMachineDayDto {
    std::int64_t day = 0;  // days since 1970-01-01 in local time, negative before it
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    bool operator==(const TimeMachineDayDto&) const = default;
};

struct TimeMachineTrackDto {
    TrackRowDto track;
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    bool operator==(const TimeMachineTrackDto&) const = default;
};

struct TimeMachineArtistDto {
    std::int64_t artist_id = 0;
    std::string name;
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    bool operator==(const TimeMachineArtistDto&) const = default;
};

struct TimeMachineAlbumDto {
    std::int64_t album_id = 0;
    std::string title;
    std::string album_artist;
    std::string cover_hash;  // "" when neither the album nor a played track has a cover
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    bool operator==(const TimeMachineAlbumDto&) const = default;
};

struct TimeMachineGenreDto {
    std::int64_t genre_id = 0;
    std::string name;
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    bool operator==(const TimeMachineGenreDto&) const = default;
};

struct TimeMachineDiscoveryDto {
    TrackRowDto track;
    std::int64_t first_played_at = 0;
    bool operator==(const TimeMachineDiscoveryDto&) const = default;
};

struct TimeMachineReportDto {
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    std::int64_t unique_tracks = 0;
    std::int64_t unique_artists = 0;
    std::int64_t unique_albums = 0;
    std::int64_t active_days = 0;
    std::int64_t longest_streak = 0;
    std::int64_t current_streak = 0;
    // Always kHeatmapCells long: the report fixes the length; the type describes it as the list
    // of u32 the bindings expect.
    std::vector<std::uint32_t> heatmap = std::vector<std::uint32_t>(kHeatmapCells, 0);
    std::vector<TimeMachineDayDto> days;  // oldest first
    std::vector<TimeMachineTrackDto> top_tracks;
    std::vector<TimeMachineArtistDto> top_artists;
    std::vector<TimeMachineAlbumDto> top_albums;
    std::vector<TimeMachineGenreDto> top_genres;
    std::int64_t discovered = 0;
    std::vector<TimeMachineDiscoveryDto> discoveries;  // latest first
    bool operator==(const TimeMachineReportDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(TimeMachineArgs);
ZUNO_WIRE_RECORD_CODEC(TimeMachineDayDto);
ZUNO_WIRE_RECORD_CODEC(TimeMachineTrackDto);
ZUNO_WIRE_RECORD_CODEC(TimeMachineArtistDto);
ZUNO_WIRE_RECORD_CODEC(TimeMachineAlbumDto);
ZUNO_WIRE_RECORD_CODEC(TimeMachineGenreDto);
ZUNO_WIRE_RECORD_CODEC(TimeMachineDiscoveryDto);
ZUNO_WIRE_RECORD_CODEC(TimeMachineReportDto);

}  // namespace zuno::domain::wire
