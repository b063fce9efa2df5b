#pragma once
// The queue following the engine after it passed by itself into the next track (a gapless join
// or a crossfade): the current entry moves to the entry holding the started track, and a stop
// that was due at that change takes effect.
#include <cstdint>

#include "zuno/core/queue/queue_model.hpp"

namespace zuno::core::queue {

// Makes current the first entry holding `track_id` after the current one, else the first from the
// start up to and including the current one: revision + 1, the pending-advance mark cleared, the
// "play next" block tidied. False, and nothing changed, when no entry holds it. The caller holds
// the queue mutex.
bool follow_started_track(QueueModel& model, std::int64_t track_id);

struct CatchUp {
    bool queue_changed = false;
    bool stop = false;  // a due stop took effect: the caller pauses the engine
    bool operator==(const CatchUp&) const = default;
};

// `follow_started_track` under the queue mutex, then the armed stops: a stop after the track
// always fires; a stop at the queue's end fires when the old current entry was the last one and
// the repeat mode is not one. A fired stop is disarmed and marked fired.
CatchUp queue_catch_up(PlayQueue& queue, std::int64_t track_id);

}  // namespace zuno::core::queue
