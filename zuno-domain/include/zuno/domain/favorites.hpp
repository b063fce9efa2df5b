#pragma once
// Likes: what can be liked, and how many of each kind the sidebar badge counts.
#include <cstdint>
#include <string_view>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class FavoriteKindDto : std::uint8_t { Track, Album, Artist };

// The `favorites.entity` text of a kind is its wire name ("track", "album", "artist").
// The table whose ids a kind names ("tracks", "albums", "artists").
std::string_view favorite_table(FavoriteKindDto kind);

struct FavoriteCountsDto {
    std::int64_t tracks = 0;   // liked tracks that are present
    std::int64_t albums = 0;   // liked albums whose row exists
    std::int64_t artists = 0;  // liked artists whose row exists
    bool operator==(const FavoriteCountsDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(FavoriteKindDto);
ZUNO_WIRE_RECORD_CODEC(FavoriteCountsDto);

}  // namespace zuno::domain::wire
