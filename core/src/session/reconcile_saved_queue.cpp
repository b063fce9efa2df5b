/*
 * Fits a saved queue to the tracks that still exist: entries whose track has no row in the
 * duration table are dropped, and the current entry, the position and the unshuffled order are
 * adjusted to what is left. The table comes from collect_track_durations, and a track's presence
 * in it counts as existence.
 */
#include <limits>
#include <unordered_set>

#include "zuno/core/session/reconcile_saved_queue.hpp"

namespace zuno::core::session {

namespace {

// Whether a saved position is still worth resuming: always for an unknown duration, else when
// it lies more than a second before the end.
bool keeps_position(std::int64_t position_ms, std::int64_t duration_ms) {
    // For a track of 200,000 ms, position 198,999 is kept and 199,000 is not.
    constexpr std::int64_t kLastSecondMs = 1'000;
    return duration_ms <= 0 || position_ms < duration_ms - kLastSecondMs;
}

}  // namespace

TrackDurations collect_track_durations(
    std::span<const std::pair<std::int64_t, std::int64_t>> rows) {
    TrackDurations durations;
    durations.reserve(rows.size());
    for (const auto& [track_id, duration_ms] : rows) {
        // If a track id occurs twice, the later row wins.
        durations.insert_or_assign(track_id, duration_ms);
    }
    return durations;
}

ReconciledQueue reconcile_saved_queue(SavedQueue saved, std::optional<domain::EntryId> current,
                                      std::int64_t position_ms, const TrackDurations& durations) {
    ReconciledQueue out;
    out.is_shuffle = saved.is_shuffle;
    out.shuffle_mode = saved.shuffle_mode;
    out.repeat_mode = saved.repeat_mode;
    out.entries.reserve(saved.entries.size());

    std::optional<std::size_t> old_current;
    if (current) {
        for (std::size_t i = 0; i < saved.entries.size(); ++i) {
            if (saved.entries[i].entry_id == *current) {
                old_current = i;
                break;
            }
        }
    }

    std::optional<std::size_t> kept_current;  // the old current entry's new index
    std::size_t kept_before_current = 0;      // kept entries before a dropped current one
    std::optional<std::int64_t> current_duration;
    std::uint32_t dropped = 0;
    for (std::size_t i = 0; i < saved.entries.size(); ++i) {
        auto& entry = saved.entries[i];
        const auto found = durations.find(entry.track_id);
        if (found == durations.end()) {
            // Entries with a negative track id are dropped without being counted, and the count
            // stops at its maximum instead of wrapping to 0.
            if (entry.track_id >= 0 && dropped < std::numeric_limits<std::uint32_t>::max()) {
                ++dropped;
            }
            entry.source.reset();
            continue;
        }
        if (old_current && i == *old_current) {
            // Must be read before the push_back below, while the size still equals the index this
            // entry will get.
            kept_current = out.entries.size();
            current_duration = found->second;
        } else if (old_current && i < *old_current) {
            ++kept_before_current;
        }
        out.entries.push_back(std::move(entry));
    }
    out.dropped = dropped;

    if (kept_current) {
        out.current_index = kept_current;
        // `current_duration` is set together with `kept_current`, so it has a value here.
        out.position_ms = keeps_position(position_ms, *current_duration) ? position_ms : 0;
    } else if (old_current && !out.entries.empty()) {
        // The current entry was dropped, so the next kept one takes its place. With A B C D, C
        // current and B and C gone, one kept entry comes before it, and index 1 of A D is D. If D
        // is gone too, index 1 is past the end and the last entry, A, is chosen. The saved
        // position belonged to the dropped track and is not carried over.
        out.current_index =
            kept_before_current < out.entries.size() ? kept_before_current : out.entries.size() - 1;
    }

    // Filters the order kept from before the shuffle to the surviving entries without changing
    // their sequence. If none survive, the result is an empty list, not an absent one.
    if (saved.original_order) {
        std::unordered_set<domain::EntryId> kept_ids;
        kept_ids.reserve(out.entries.size());
        for (const auto& entry : out.entries) {
            kept_ids.insert(entry.entry_id);
        }
        std::vector<domain::EntryId> order;
        order.reserve(saved.original_order->size());
        for (const auto& id : *saved.original_order) {
            if (kept_ids.contains(id)) {
                order.push_back(id);
            }
        }
        out.original_order = std::move(order);
    }
    return out;
}

}  // namespace zuno::core::session
