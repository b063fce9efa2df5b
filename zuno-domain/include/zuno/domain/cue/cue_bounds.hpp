#pragma once
// The playable slices of one audio file divided by a sheet.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zuno/domain/cue/cue_sheet.hpp"

namespace zuno::domain::cue {

struct CueBound {
    std::size_t track_index = 0;  // position of the track in its file's list
    std::uint8_t number = 0;
    std::uint64_t start_ms = 0;
    std::optional<std::uint64_t> end_ms;  // absent for the last slice: plays to the end

    bool operator==(const CueBound&) const = default;
};

// Tracks with a start, each strictly later than the last accepted one and with a number not
// seen before, become slices; fewer than two slices give an empty list.
std::vector<CueBound> cue_track_bounds(std::span<const CueTrack> tracks);

}  // namespace zuno::domain::cue
