#pragma once
// The one rule for the repeat mode the engine is told: none while a stop after the current
// track is armed (the engine must let the track end), else the queue's own mode. Every sender
// of `SetRepeat` takes its value from here; each keeps its own gate on when to send.
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::queue {

// With the queue mutex held by the caller.
domain::RepeatMode repeat_for_engine(const QueueModel& model);

// Takes the queue mutex for the read.
domain::RepeatMode repeat_for_engine(PlayQueue& queue);

}  // namespace zuno::core::queue
