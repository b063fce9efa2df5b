#pragma once
// A saved queue held against the library at start-up: entries whose track has gone are dropped
// and counted, and the current entry and resume position are chosen again.
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zuno/core/session/saved_queue.hpp"

namespace zuno::core::session {

// Track id to duration in milliseconds, for the saved tracks still in the library.
using TrackDurations = std::unordered_map<std::int64_t, std::int64_t>;

// (track id, duration) rows in order; a later row of the same track wins.
TrackDurations collect_track_durations(std::span<const std::pair<std::int64_t, std::int64_t>> rows);

struct ReconciledQueue {
    std::vector<queue::QueueEntry> entries;  // kept, in saved order, flags unchanged
    std::optional<std::size_t> current_index;
    // The saved original order reduced to kept ids; present and empty when all are gone.
    std::optional<std::vector<domain::EntryId>> original_order;
    bool is_shuffle = false;
    domain::ShuffleMode shuffle_mode = domain::ShuffleMode::Standard;
    domain::RepeatMode repeat_mode = domain::RepeatMode::None;
    std::int64_t position_ms = 0;
    // Entries dropped because their track is gone; ids below 0 are dropped uncounted.
    std::uint32_t dropped = 0;
};

// One pass over the entries, which are moved out of `saved`. A kept current entry stays current
// at its new index and keeps the position when the duration is 0 or below or the position is
// more than a second before the end; a dropped one hands over to the first kept entry after it
// (else the last kept one) at 0; an unknown or absent current id gives none at 0.
ReconciledQueue reconcile_saved_queue(SavedQueue saved, std::optional<domain::EntryId> current,
                                      std::int64_t position_ms, const TrackDurations& durations);

}  // namespace zuno::core::session
