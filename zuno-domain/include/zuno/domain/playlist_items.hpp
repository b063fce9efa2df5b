#pragma once
// The entries of a playlist as its page shows them: one entry with its track, and a window of
// entries with the whole playlist's count.
#include <cstdint>
#include <expected>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/track_row.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// `item_id` names the entry, not the track: one track may stand in several entries.
struct PlaylistItemDto {
    std::int64_t item_id = 0;
    std::int64_t added_at = 0;  // Unix milliseconds
    TrackRowDto track;
    bool operator==(const PlaylistItemDto&) const = default;
};

struct PlaylistItemsPageDto {
    std::vector<PlaylistItemDto> rows;
    std::int64_t total = 0;  // entries of the whole playlist, whatever the window
    bool operator==(const PlaylistItemsPageDto&) const = default;
};

using PlaylistItemsPageResult = std::expected<PlaylistItemsPageDto, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(PlaylistItemDto);
ZUNO_WIRE_RECORD_CODEC(PlaylistItemsPageDto);

}  // namespace zuno::domain::wire
