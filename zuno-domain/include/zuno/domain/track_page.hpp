#pragma once
// One window of the track list as the core answers it (the rows and the whole list's total),
// and the results of the commands that answer track rows or ids.
#include <cstdint>
#include <expected>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/track_row.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct TrackPageDto {
    std::vector<TrackRowDto> rows;  // the window, in the list's order; empty past the end
    std::int64_t total = 0;         // rows of the whole filtered list
    bool operator==(const TrackPageDto&) const = default;
};

// `tracks_page`.
using TrackPageResult = std::expected<TrackPageDto, AppErrorWire>;
// `tracks_ids` and every other command that answers a list of track ids.
using TrackIdsResult = std::expected<std::vector<std::int64_t>, AppErrorWire>;
// `tracks_by_ids`: the rows of given track ids.
using TrackRowsResult = std::expected<std::vector<TrackRowDto>, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(TrackPageDto);

}  // namespace zuno::domain::wire
