/*
 * Edits a queue: inserting, removing, moving, reshuffling and clearing entries, and changing the
 * play modes. Edits to the entries find the current entry and the next_up block behind it, change
 * the vector, then close with apply_queue_change, which raises the revision and repairs the flags.
 * A refused edit returns before the model is touched. Functions that take a PlayQueue lock its
 * mutex; those that take a QueueModel do no locking, so a shared model needs the lock held around
 * them.
 */
#include "zuno/core/queue/queue_edits.hpp"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace zuno::core::queue {
namespace {

using domain::AppError;
using domain::Severity;

// An index past the end counts as no current entry, so callers can index entries with the result
// directly.
std::optional<std::size_t> valid_current(const QueueModel& model) {
    if (model.current && *model.current < model.entries.size()) {
        return model.current;
    }
    return std::nullopt;
}

// The first index after the current entry's "play next" block: where "next" inserts and where
// the upcoming reshuffle starts.
std::size_t block_end(const QueueModel& model, std::size_t current) {
    // With current 2 and next_up set on 3 and 4 the result is 5. Without a block it is current +
    // 1, which may equal entries.size().
    std::size_t i = current + 1;
    while (i < model.entries.size() && model.entries[i].next_up) {
        ++i;
    }
    return i;
}

}  // namespace

std::expected<QueueState, AppError> insert_into_queue(PlayQueue& queue,
                                                      std::span<const std::int64_t> track_ids,
                                                      domain::QueuePosition position,
                                                      domain::PlaySource source) {
    // The entries (and their random ids) are made before the mutex is taken; a refusal drops
    // them unused.
    std::vector<QueueEntry> fresh;
    if (!track_ids.empty()) {
        fresh = make_queue_entries(
            track_ids, std::make_shared<const domain::PlaySource>(std::move(source)), false);
    }
    const std::lock_guard lock(queue.mutex);
    QueueModel& model = queue.model;
    // An empty request still answers with the present state, without raising the revision.
    if (fresh.empty()) {
        return model.queue_snapshot();
    }
    // The batch goes in whole or not at all; nothing is cut to fit.
    if (model.entries.size() + fresh.size() > kMaxQueueEntries) {
        return std::unexpected(AppError("QUEUE_FULL", Severity::Warning, "The queue is full"));
    }
    const auto current = valid_current(model);
    auto at = model.entries.end();
    // Without a valid current entry, Next becomes a plain append with no flags, because a block
    // can only stand behind a current entry.
    if (position == domain::QueuePosition::Next && current) {
        for (auto& entry : fresh) {
            entry.next_up = true;
        }
        // Going behind the block keeps earlier requests first: if A is already marked and B
        // arrives, the order is current, A, B.
        at = model.entries.begin() + static_cast<std::ptrdiff_t>(block_end(model, *current));
    }
    model.entries.insert(at, std::make_move_iterator(fresh.begin()),
                         std::make_move_iterator(fresh.end()));
    model.apply_queue_change();
    return model.queue_snapshot();
}

// Searches by entry id, not track id, since one track may stand in the queue several times.
std::optional<std::size_t> find_entry(const QueueModel& model, const domain::EntryId& id) {
    const auto found = std::find_if(model.entries.begin(), model.entries.end(),
                                    [&](const QueueEntry& e) { return e.entry_id == id; });
    if (found == model.entries.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - model.entries.begin());
}

// True means entries were removed. Ids that are not in the queue are ignored, but listing the
// current entry refuses the whole request.
std::expected<bool, AppError> remove_entries(QueueModel& model,
                                             std::span<const domain::EntryId> ids) {
    if (ids.empty()) {
        return false;
    }
    const std::unordered_set<domain::EntryId> listed(ids.begin(), ids.end());
    const auto current = valid_current(model);
    if (current && listed.contains(model.entries[*current].entry_id)) {
        return std::unexpected(
            AppError("QUEUE_CANNOT_REMOVE_CURRENT", Severity::Warning,
                     "The track that is currently playing cannot be removed from the queue"));
    }
    // Compacts in place: kept is the next slot to write, so the current entry's new index is the
    // number of survivors before it. Removing indices 0 and 2 with current 3 gives new_current 1.
    std::size_t kept = 0;
    std::optional<std::size_t> new_current;
    for (std::size_t i = 0; i < model.entries.size(); ++i) {
        if (listed.contains(model.entries[i].entry_id)) {
            continue;
        }
        if (current == i) {
            new_current = kept;
        }
        // Until the first removal both indices agree, and moving an entry onto itself could lose
        // its contents.
        if (kept != i) {
            model.entries[kept] = std::move(model.entries[i]);
        }
        ++kept;
    }
    // No listed id was found, so no entry has moved and the revision can stay as it is.
    if (kept == model.entries.size()) {
        return false;
    }
    model.entries.erase(model.entries.begin() + static_cast<std::ptrdiff_t>(kept),
                        model.entries.end());
    model.current = new_current;
    model.apply_queue_change();
    return true;
}

// to_index is the place the entry has after the move, so it must be below the entry count. Returns
// false when the entry is already there.
std::expected<bool, AppError> move_entry(QueueModel& model, const domain::EntryId& id,
                                         std::size_t to_index) {
    const auto from = find_entry(model, id);
    if (!from) {
        return std::unexpected(
            AppError("QUEUE_ENTRY_NOT_FOUND", Severity::Warning, "That entry is not in the queue"));
    }
    auto& entries = model.entries;
    if (to_index >= entries.size()) {
        return std::unexpected(AppError("QUEUE_INDEX_OUT_OF_RANGE", Severity::Warning,
                                        "Invalid track position in the queue"));
    }
    if (to_index == *from) {
        return false;
    }
    // The rotation shifts indices, so the current entry is remembered by id and looked up again
    // afterwards.
    const auto current = valid_current(model);
    const std::optional<domain::EntryId> current_id =
        current ? std::optional(entries[*current].entry_id) : std::nullopt;
    // One rotation shifts the entries between the two places by one toward the old place.
    const auto begin = entries.begin();
    // Moving 3 to 1 turns A B C D into A D B C.
    if (to_index < *from) {
        std::rotate(begin + static_cast<std::ptrdiff_t>(to_index),
                    begin + static_cast<std::ptrdiff_t>(*from),
                    begin + static_cast<std::ptrdiff_t>(*from + 1));
    } else {
        // Moving 1 to 3 turns A B C D into A C D B.
        std::rotate(begin + static_cast<std::ptrdiff_t>(*from),
                    begin + static_cast<std::ptrdiff_t>(*from + 1),
                    begin + static_cast<std::ptrdiff_t>(to_index + 1));
    }
    if (current_id) {
        // The id was taken from this same vector, so the lookup finds it and the result can be
        // dereferenced.
        const std::size_t k = *find_entry(model, *current_id);
        model.current = k;
        const std::size_t t = to_index;
        // Dropped inside the block, or right behind the current entry with the block after it.
        if (t > k && t + 1 < entries.size() && entries[t + 1].next_up &&
            (t == k + 1 || entries[t - 1].next_up)) {
            // Left unmarked, the entry would split the block, and normalize_next_up would clear
            // the flags behind it. An entry moved out of the block needs nothing here, as the same
            // pass clears its stray flag.
            entries[t].next_up = true;
        }
    }
    model.apply_queue_change();
    return true;
}

// Keeps everything up to the current entry and its block in place; without a valid current entry
// the whole queue is shuffled. The revision rises even when there is nothing to shuffle.
void shuffle_upcoming(QueueModel& model) {
    const auto current = valid_current(model);
    const std::size_t from = current ? block_end(model, *current) : 0;
    if (from < model.entries.size()) {
        model.shuffle_slice(std::span<QueueEntry>(model.entries).subspan(from));
    }
    model.apply_queue_change();
}

// upcoming_only drops the next_up block too, but keeps the played entries and the current one.
// Without a valid current entry it empties the whole queue.
void clear_entries(QueueModel& model, bool upcoming_only) {
    const auto current = valid_current(model);
    if (upcoming_only && current) {
        model.entries.erase(model.entries.begin() + static_cast<std::ptrdiff_t>(*current + 1),
                            model.entries.end());
    } else {
        model.entries.clear();
        model.current.reset();
    }
    model.apply_queue_change();
}

domain::RepeatMode next_repeat_mode(domain::RepeatMode mode) {
    using domain::RepeatMode;
    switch (mode) {
        case RepeatMode::None:
            return RepeatMode::All;
        case RepeatMode::All:
            return RepeatMode::One;
        case RepeatMode::One:
            break;
    }
    return RepeatMode::None;
}

// Raises the revision directly rather than through apply_queue_change, so a paused start position
// survives a change of mode.
domain::RepeatMode cycle_repeat_mode(QueueModel& model) {
    model.repeat_mode = next_repeat_mode(model.repeat_mode);
    ++model.revision;
    return model.repeat_mode;
}

bool set_shuffle_mode(QueueModel& model, domain::ShuffleMode mode) {
    if (model.shuffle_mode == mode) {
        return false;
    }
    model.shuffle_mode = mode;
    ++model.revision;
    return true;
}

// Returns a copy, so the caller can use it after the mutex is released.
QueueState locked_queue_snapshot(PlayQueue& queue) {
    const std::lock_guard lock(queue.mutex);
    return queue.model.queue_snapshot();
}

}  // namespace zuno::core::queue
