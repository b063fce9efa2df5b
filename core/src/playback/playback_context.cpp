/*
 * Hands out the lock that playback steps hold, and tells from which kind of source a track plays,
 * provided it is the current queue entry or the one due to follow it by itself.
 */
#include "zuno/core/playback/playback_context.hpp"

namespace zuno::core::playback {

runtime::FifoMutex::Guard lock_playback_state(PlaybackContext& context) {
    return context.playback_lock.lock();
}

// Takes queue.mutex itself, so call it with that mutex free. An entry without a source gives
// nullopt as well.
std::optional<domain::PlaySourceKind> current_entry_source_kind(queue::PlayQueue& queue,
                                                                std::int64_t track_id) {
    const std::lock_guard lock(queue.mutex);
    const queue::QueueModel& model = queue.model;
    const std::size_t n = model.entries.size();
    if (!model.current || *model.current >= n) {
        return std::nullopt;
    }
    const std::size_t c = *model.current;
    auto kind_of = [&](std::size_t index) -> std::optional<domain::PlaySourceKind> {
        const auto& source = model.entries[index].source;
        if (!source) {
            return std::nullopt;
        }
        return source->kind;
    };
    if (model.entries[c].track_id == track_id) {
        return kind_of(c);
    }
    std::optional<std::size_t> following;
    // With three entries and the last one current, only repeat all without shuffle gives index 0;
    // a shuffled queue may be reordered when it wraps.
    if (n > 1 && !model.stop_after_track && model.repeat_mode != domain::RepeatMode::One) {
        if (c + 1 < n) {
            following = c + 1;
        } else if (!model.stop_at_queue_end && model.repeat_mode == domain::RepeatMode::All &&
                   !model.is_shuffle) {
            following = 0;
        }
    }
    if (following && model.entries[*following].track_id == track_id) {
        return kind_of(*following);
    }
    return std::nullopt;
}

}  // namespace zuno::core::playback
