#pragma once
// Albums as the front end receives them: the grid card (`AlbumRowDto`), one window of the
// albums screen and its request, and everything the album page shows.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/domain/track_row.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct AlbumRowDto {
    std::int64_t album_id = 0;
    std::string album;  // empty for the songs of a folder that carry no album tag
    std::string artist;
    std::int64_t artist_id = 0;
    std::string cover_hash;  // empty: no cover (never null)
    std::optional<std::int32_t> year;
    std::int32_t track_count = 0;  // present songs only
    std::int64_t duration_ms = 0;  // present songs only
    bool operator==(const AlbumRowDto&) const = default;
};

enum class AlbumSortDto : std::uint8_t { Artist, Title, Year, Added, Plays, LikedAt };

// Read from an object only. Offsets, limits and years are taken as given; their bounds are
// `albums_page`'s check.
struct AlbumPageArgs {
    std::optional<std::string> text;
    AlbumSortDto sort = AlbumSortDto::Artist;
    SortDirDto dir = SortDirDto::Asc;
    std::int64_t offset = 0;
    std::int64_t limit = 0;
    bool liked = false;
    std::optional<std::string> genre;
    std::optional<std::int32_t> year_min;
    std::optional<std::int32_t> year_max;
    bool operator==(const AlbumPageArgs&) const = default;
};

struct AlbumPageDto {
    std::vector<AlbumRowDto> rows;
    std::int64_t total = 0;  // albums matching the text and filters, whatever the window
    bool operator==(const AlbumPageDto&) const = default;
};

struct AlbumPageDetailDto {
    AlbumRowDto album;
    bool liked = false;
    std::int64_t play_count = 0;
    std::optional<std::int32_t> max_sample_rate_hz;
    std::optional<std::int32_t> max_bit_depth;
    bool lossless = false;
    bool hi_res = false;
    std::vector<TrackRowDto> tracks;  // at most 2,000, in disc and track order
    bool truncated = false;
    std::vector<AlbumRowDto> more_by_artist;
    bool operator==(const AlbumPageDetailDto&) const = default;
};

// `albums_page` and `album_page`.
using AlbumPageResult = std::expected<AlbumPageDto, AppErrorWire>;
using AlbumPageDetailResult = std::expected<AlbumPageDetailDto, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(AlbumRowDto);
ZUNO_WIRE_CHOICE_CODEC(AlbumSortDto);
ZUNO_WIRE_RECORD_CODEC(AlbumPageArgs);
ZUNO_WIRE_RECORD_CODEC(AlbumPageDto);
ZUNO_WIRE_RECORD_CODEC(AlbumPageDetailDto);

}  // namespace zuno::domain::wire
