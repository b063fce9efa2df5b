/*
 * Turns a sheet's tracks into time ranges, each ending where the next kept one starts; the last
 * range has no end.
 */
#include "zuno/domain/cue/cue_bounds.hpp"

#include <bitset>

namespace zuno::domain::cue {

std::vector<CueBound> cue_track_bounds(std::span<const CueTrack> tracks) {
    std::vector<CueBound> bounds;
    std::bitset<256> numbers_taken;
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const CueTrack& track = tracks[index];
        // Numbers stay unique because virtual_path tells tracks of one file apart by number alone.
        if (!track.start_ms || numbers_taken.test(track.number)) {
            continue;
        }
        // Starts must rise strictly: with 0, 200000 and 180000 the third is skipped, leaving 0 to
        // 200000 and 200000 to the end.
        if (!bounds.empty() && *track.start_ms <= bounds.back().start_ms) {
            continue;
        }
        if (!bounds.empty()) {
            bounds.back().end_ms = *track.start_ms;
        }
        numbers_taken.set(track.number);
        bounds.push_back({index, track.number, *track.start_ms, std::nullopt});
    }
    // A single range would not divide the file, so it yields nothing.
    if (bounds.size() < 2) {
        bounds.clear();
    }
    return bounds;
}

}  // namespace zuno::domain::cue
