/*
 * Picks the repeat mode to report: None while stop_after_track is set, otherwise the stored mode,
 * read under the mutex in the PlayQueue overload.
 */
#include "zuno/core/queue/engine_repeat.hpp"

#include <mutex>

namespace zuno::core::queue {

domain::RepeatMode repeat_for_engine(const QueueModel& model) {
    return model.stop_after_track ? domain::RepeatMode::None : model.repeat_mode;
}

domain::RepeatMode repeat_for_engine(PlayQueue& queue) {
    const std::lock_guard lock(queue.mutex);
    return repeat_for_engine(queue.model);
}

}  // namespace zuno::core::queue
