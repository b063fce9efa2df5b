#pragma once
// The queue's edits behind the queue commands: insertion after the "play next" block or at the
// end, removal, moves, reshuffling what follows, clearing, jumping, and the two mode switches.
// Each refusal leaves the queue exactly as it was; each change ends with the change step
// (`apply_queue_change`) unless said otherwise. All but `insert_into_queue` expect the queue
// mutex held by the caller.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "zuno/core/queue/queue_model.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::queue {

// One entry per id sharing `source`: "next" goes after the current entry and its block (flagged,
// so successive "next" batches play in the order they came), "end" and a queue without a current
// entry append unflagged. No ids change nothing, not even the revision. More than
// kMaxQueueEntries in all is QUEUE_FULL. Takes the mutex itself; answers the snapshot taken
// under it. Checks neither the ids nor the source.
std::expected<QueueState, domain::AppError> insert_into_queue(
    PlayQueue& queue, std::span<const std::int64_t> track_ids, domain::QueuePosition position,
    domain::PlaySource source);

// The index of the entry with this id; a linear scan.
std::optional<std::size_t> find_entry(const QueueModel& model, const domain::EntryId& id);

// Removes every listed entry (unknown ids ignored, repeats counted once). Refuses the whole list
// with QUEUE_CANNOT_REMOVE_CURRENT when it names the current entry. False when nothing matched:
// the revision then stays.
std::expected<bool, domain::AppError> remove_entries(QueueModel& model,
                                                     std::span<const domain::EntryId> ids);

// Moves the entry to `to_index`; an entry dropped inside the block joins it. QUEUE_ENTRY_NOT_FOUND,
// then QUEUE_INDEX_OUT_OF_RANGE for an index not below the length. False when the entry stands
// there already (nothing changes).
std::expected<bool, domain::AppError> move_entry(QueueModel& model, const domain::EntryId& id,
                                                 std::size_t to_index);

// Shuffles what follows the current entry and its block (the whole queue without a current
// entry); the revision moves even when nothing could be reordered.
void shuffle_upcoming(QueueModel& model);

// Drops what follows the current entry (`upcoming_only` with a current entry), else everything.
void clear_entries(QueueModel& model, bool upcoming_only);

// none → all → one → none.
domain::RepeatMode next_repeat_mode(domain::RepeatMode mode);

// Steps the repeat mode; only the revision moves with it. Answers the new mode.
domain::RepeatMode cycle_repeat_mode(QueueModel& model);

// Stores a different mode with the revision + 1; the same mode changes nothing. True on a change.
bool set_shuffle_mode(QueueModel& model, domain::ShuffleMode mode);

// The page's snapshot of the queue, taken under its mutex.
QueueState locked_queue_snapshot(PlayQueue& queue);

}  // namespace zuno::core::queue
