#pragma once
// Artists as the front end receives them: the artists screen's row, one window of that screen
// and its request, and everything the artist page shows.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/domain/track_row.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct ArtistRowDto {
    std::int64_t artist_id = 0;
    std::string artist;
    std::string cover_hash;  // the card's picture; empty: none (never null)
    std::int32_t track_count = 0;
    std::int32_t album_count = 0;       // albums among its songs whose album artist it is
    std::int32_t appears_on_count = 0;  // albums among its songs of another album artist
    std::int64_t duration_ms = 0;
    bool operator==(const ArtistRowDto&) const = default;
};

enum class ArtistSortDto : std::uint8_t { Name, Tracks, LikedAt };

// Read from an object only. Offset and limit are taken as given; their bounds are
// `artists_page`'s check.
struct ArtistPageArgs {
    std::optional<std::string> text;
    ArtistSortDto sort = ArtistSortDto::Name;
    SortDirDto dir = SortDirDto::Asc;
    std::int64_t offset = 0;
    std::int64_t limit = 0;
    bool liked = false;
    std::optional<std::string> genre;
    bool operator==(const ArtistPageArgs&) const = default;
};

struct ArtistPageDto {
    std::vector<ArtistRowDto> rows;
    std::int64_t total = 0;  // artists matching the text and filters, whatever the window
    bool operator==(const ArtistPageDto&) const = default;
};

struct ArtistTopTrackDto {
    TrackRowDto track;
    std::int64_t plays = 0;
    bool operator==(const ArtistTopTrackDto&) const = default;
};

struct ArtistPageDetailDto {
    ArtistRowDto artist;
    bool liked = false;
    std::int64_t play_count = 0;
    std::vector<ArtistTopTrackDto> top_tracks;
    std::vector<AlbumRowDto> albums;
    std::vector<AlbumRowDto> appears_on;
    std::vector<std::int64_t> track_ids;  // at most 5,000, in discography order
    bool ids_truncated = false;
    bool operator==(const ArtistPageDetailDto&) const = default;
};

// `artists_page` and `artist_page`.
using ArtistPageResult = std::expected<ArtistPageDto, AppErrorWire>;
using ArtistPageDetailResult = std::expected<ArtistPageDetailDto, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(ArtistRowDto);
ZUNO_WIRE_CHOICE_CODEC(ArtistSortDto);
ZUNO_WIRE_RECORD_CODEC(ArtistPageArgs);
ZUNO_WIRE_RECORD_CODEC(ArtistPageDto);
ZUNO_WIRE_RECORD_CODEC(ArtistTopTrackDto);
ZUNO_WIRE_RECORD_CODEC(ArtistPageDetailDto);

}  // namespace zuno::domain::wire
