/*
 * Moves the queue's current index to an entry whose track has started and uses up the one-shot
 * stop flags reached by that step. queue_catch_up holds the mutex throughout; follow_started_track
 * does no locking of its own.
 */
#include "zuno/core/queue/queue_catch_up.hpp"

#include <mutex>

namespace zuno::core::queue {

// Searches forward from the entry after current, then from the front up to current itself, so the
// nearest duplicate ahead wins: ids 7, 9, 7 with current 0 and track 7 give index 2.
bool follow_started_track(QueueModel& model, std::int64_t track_id) {
    const std::size_t n = model.entries.size();
    const std::size_t start = model.current ? std::min(*model.current + 1, n) : 0;
    std::optional<std::size_t> found;
    for (std::size_t i = start; i < n && !found; ++i) {
        if (model.entries[i].track_id == track_id) {
            found = i;
        }
    }
    for (std::size_t i = 0; i < start && !found; ++i) {
        if (model.entries[i].track_id == track_id) {
            found = i;
        }
    }
    if (!found) {
        return false;
    }
    model.current = *found;
    ++model.revision;
    model.paused_start.reset();
    model.normalize_next_up();
    return true;
}

CatchUp queue_catch_up(PlayQueue& queue, std::int64_t track_id) {
    const std::lock_guard lock(queue.mutex);
    auto& model = queue.model;
    // Must be read before follow_started_track moves current: the end-of-queue test below concerns
    // the entry being left.
    const auto old_current = model.current;
    const std::size_t n = model.entries.size();
    if (!follow_started_track(model, track_id)) {
        return {};
    }
    CatchUp out{true, false};
    if (model.stop_after_track) {
        model.stop_after_track = false;
        model.stop_after_track_fired = true;
        out.stop = true;
    }
    if (old_current && model.stop_at_queue_end && *old_current + 1 >= n &&
        model.repeat_mode != domain::RepeatMode::One) {
        model.stop_at_queue_end = false;
        model.stop_at_queue_end_fired = true;
        out.stop = true;
    }
    return out;
}

}  // namespace zuno::core::queue
