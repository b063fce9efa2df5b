#pragma once
// Every shelf of the Home screen in one answer: what to pick up again, four album shelves and
// the library's numbers.
#include <cstdint>
#include <expected>
#include <variant>
#include <vector>

#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/artist_rows.hpp"
#include "zuno/domain/playlist_dto.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// A play source with a page of its own. On the wire one flat object: "kind" ("album",
// "artist" or "playlist") first, then the row's own keys in the row's order.
struct HomeContextDto : std::variant<AlbumRowDto, ArtistRowDto, PlaylistDto> {
    using variant::variant;
    bool operator==(const HomeContextDto&) const = default;
};

struct HomeStatsDto {
    std::int64_t track_count = 0;
    std::int64_t album_count = 0;
    std::int64_t artist_count = 0;
    std::int64_t duration_ms = 0;
    std::int64_t root_count = 0;
    std::int64_t liked_tracks = 0;
    bool operator==(const HomeStatsDto&) const = default;
};

// An empty shelf is an empty list; the front end hides it.
struct HomeSectionsDto {
    std::vector<HomeContextDto> continue_listening;
    std::vector<AlbumRowDto> recently_added;
    std::vector<AlbumRowDto> favorites;
    std::vector<AlbumRowDto> rediscover;
    std::vector<AlbumRowDto> on_this_day;
    HomeStatsDto stats;
    bool operator==(const HomeSectionsDto&) const = default;
};

// `home_sections`.
using HomeSectionsResult = std::expected<HomeSectionsDto, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CODEC(HomeContextDto);
ZUNO_WIRE_RECORD_CODEC(HomeStatsDto);
ZUNO_WIRE_RECORD_CODEC(HomeSectionsDto);

}  // namespace zuno::domain::wire
