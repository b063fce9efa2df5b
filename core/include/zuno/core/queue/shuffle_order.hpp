#pragma once
// Shuffle's changes of the queue: filling it from a draw of the library, keeping the current
// entry ahead of a draw, and giving back the order remembered when shuffle went on. Each expects
// the queue mutex held and ends with the change step.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>

#include "zuno/core/queue/queue_model.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::queue {

// The entries become one per drawn id (sharing `source`, none flagged), the first current;
// with `shuffle` the flag is set and their order remembered, else shuffle is off with nothing
// remembered. More than kMaxQueueEntries ids: QUEUE_FULL, the queue unchanged. `draw` must not
// be empty. Answers the first entry's track.
std::expected<std::int64_t, domain::AppError> replace_queue_shuffled(
    QueueModel& model, std::span<const std::int64_t> draw,
    const std::shared_ptr<const domain::PlaySource>& source, bool shuffle);

// Remembers the present order, then keeps only the current entry (unflagged, first and still
// current) and puts the draw behind it without the copies of its track; with no current entry
// the draw alone, none current. Shuffle goes on. The queue's bound holds: with an entry kept, the
// draw is cut one short of it.
void replace_after_current_shuffled(QueueModel& model, std::span<const std::int64_t> draw,
                                    const std::shared_ptr<const domain::PlaySource>& source);

// Shuffle off: remembered entries go back to their remembered order; an entry added while
// shuffle was on stays right behind the remembered entry it followed (those in front of every
// remembered entry behind the first remembered one); the current entry's "play next" block goes
// back right behind it. Without a remembered order only the flag changes. The remembered order is
// dropped either way.
void restore_unshuffled_order(QueueModel& model);

}  // namespace zuno::core::queue
