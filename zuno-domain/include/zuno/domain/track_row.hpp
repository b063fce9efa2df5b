#pragma once
// A track as one row of a track list shows it: tags, codec, like, rating, when it was added and
// whether its file is reachable now. No path, comment or lyrics, so a page of 500 rows stays far
// under the IPC answer's 1 MB budget; details of one track come from the details command.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct TrackRowDto {
    std::int64_t id = 0;
    std::string title;
    std::string artist;  // the track's artist text as stored with the track
    std::string album;   // the track's album title as stored with the track
    std::optional<std::string> album_artist;
    std::optional<std::string> genre;
    std::optional<std::int32_t> year;
    std::optional<std::int32_t> track_num;
    std::optional<std::int32_t> track_total;
    std::optional<std::int32_t> disc_num;
    std::int64_t duration_ms = 0;
    std::string cover_hash;  // empty: no cover (never null)
    std::optional<std::string> codec;
    bool lossless = false;
    bool liked = false;
    std::optional<std::int32_t> rating;  // half stars 1 to 10; a stored 0 is unrated
    std::int64_t added_at = 0;           // Unix milliseconds
    bool unavailable = false;            // missing, or its library root offline
    bool operator==(const TrackRowDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(TrackRowDto);

}  // namespace zuno::domain::wire
