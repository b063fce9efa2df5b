/*
 * Builds queue entries, shuffles them and keeps the model consistent. normalize_next_up sets the
 * rule the rest relies on: current is empty or in range, and next_up is set only on one unbroken
 * run right behind it. Edits end in apply_queue_change, which applies that rule and raises the
 * revision. replace_queue ties these together under the mutex and returns a snapshot; the member
 * functions do no locking themselves.
 */
#include "zuno/core/queue/queue_model.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "zuno/domain/random_bytes.hpp"

namespace zuno::core::queue {

// Each entry gets an id of its own, even for a repeated track id, while the source is shared by
// the whole batch.
std::vector<QueueEntry> make_queue_entries(std::span<const std::int64_t> track_ids,
                                           const std::shared_ptr<const domain::PlaySource>& source,
                                           bool next_up) {
    // One system call for every id of this call: one per id would dominate a large queue.
    constexpr std::size_t kIdBytes = 16;
    std::vector<std::uint8_t> random(track_ids.size() * kIdBytes);
    domain::fill_random_bytes(random);
    std::vector<QueueEntry> entries;
    entries.reserve(track_ids.size());
    for (std::size_t i = 0; i < track_ids.size(); ++i) {
        std::array<std::uint8_t, kIdBytes> bytes{};
        // Entry i takes 16 bytes from offset i * 16, so the third one uses bytes 32 to 47.
        std::copy_n(random.begin() + static_cast<std::ptrdiff_t>(i * kIdBytes), kIdBytes,
                    bytes.begin());
        // Only the upper four bits are replaced: 0xab becomes 0x4b.
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
        // Only the top two bits are replaced: 0xff becomes 0xbf.
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
        entries.push_back(QueueEntry{domain::EntryId(bytes), track_ids[i], source, next_up});
    }
    return entries;
}

// A Fisher-Yates shuffle from the back: each step settles slot i - 1 with a pick from the first i
// entries, so rng.below(i) has to yield 0 to i - 1. Slices of zero or one entry draw no numbers.
void QueueModel::shuffle_slice(std::span<QueueEntry> slice) {
    for (std::size_t i = slice.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(rng.below(i));
        if (j != i - 1) {
            std::swap(slice[i - 1], slice[j]);
        }
    }
}

// Puts the current entry first, its block behind it in unchanged order, and shuffles the rest.
// With A B C D E, C current and D marked, the result starts C D, followed by A, B and E in random
// order.
void QueueModel::shuffle_queue_order() {
    if (!current || *current >= entries.size()) {
        current.reset();
        shuffle_slice(entries);
        return;
    }
    const std::size_t c = *current;
    std::size_t block_end = c + 1;
    while (block_end < entries.size() && entries[block_end].next_up) {
        ++block_end;
    }
    // Entries are moved out one by one, so the old vector holds emptied entries until it is
    // replaced below. The current entry, the block, the part before and the part after together
    // take each index exactly once.
    std::vector<QueueEntry> ordered;
    ordered.reserve(entries.size());
    ordered.push_back(std::move(entries[c]));
    for (std::size_t i = c + 1; i < block_end; ++i) {
        ordered.push_back(std::move(entries[i]));
    }
    const std::size_t rest_from = ordered.size();
    for (std::size_t i = 0; i < c; ++i) {
        ordered.push_back(std::move(entries[i]));
    }
    for (std::size_t i = block_end; i < entries.size(); ++i) {
        ordered.push_back(std::move(entries[i]));
    }
    shuffle_slice(std::span<QueueEntry>(ordered).subspan(rest_from));
    entries = std::move(ordered);
    current = 0;
}

// Treats the last entry as the one just played and keeps its track from coming first again.
// Neither current nor the revision changes here.
void QueueModel::reshuffle_on_wrap() {
    if (entries.empty()) {
        return;
    }
    const std::int64_t just_played = entries.back().track_id;
    // The shuffle would scatter the marked entries, so the block is dissolved first.
    for (auto& entry : entries) {
        entry.next_up = false;
    }
    shuffle_slice(entries);
    // Compares track ids, because another entry with the same track would also repeat it. If all
    // entries hold that one track, the order stays as shuffled.
    if (entries.front().track_id == just_played) {
        const auto other =
            std::find_if(entries.begin() + 1, entries.end(),
                         [&](const QueueEntry& e) { return e.track_id != just_played; });
        if (other != entries.end()) {
            std::swap(entries.front(), *other);
        }
    }
}

// Does not use apply_queue_change, which would clear the paused position just stored. An index
// past the end becomes no current entry in normalize_next_up.
void QueueModel::select_entry(std::size_t index, std::optional<std::int64_t> paused) {
    current = index;
    paused_start = paused;
    ++revision;
    normalize_next_up();
}

void QueueModel::normalize_next_up() {
    // An emptied queue also forgets the order kept for leaving shuffle.
    if (entries.empty()) {
        current.reset();
        original_order.reset();
        return;
    }
    if (current && *current >= entries.size()) {
        current.reset();
    }
    if (!current) {
        for (auto& entry : entries) {
            entry.next_up = false;
        }
        return;
    }
    const std::size_t c = *current;
    // The current entry loses its own mark too, so the block begins strictly behind it.
    for (std::size_t i = 0; i <= c; ++i) {
        entries[i].next_up = false;
    }
    std::size_t i = c + 1;
    while (i < entries.size() && entries[i].next_up) {
        ++i;
    }
    // A mark after a gap does not count: with current 1 and marks on 2, 3 and 5, entry 5 loses its
    // mark.
    for (; i < entries.size(); ++i) {
        entries[i].next_up = false;
    }
}

void QueueModel::apply_queue_change() {
    ++revision;
    paused_start.reset();
    normalize_next_up();
}

QueueState QueueModel::queue_snapshot() const {
    QueueState state;
    state.entries.reserve(entries.size());
    for (const auto& entry : entries) {
        state.entries.push_back(QueueEntryDto{entry.entry_id, entry.track_id, entry.next_up});
    }
    const bool valid = current && *current < entries.size();
    // The snapshot's index is a signed 32-bit value, with -1 for no current entry.
    if (valid && *current <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        state.current_index = static_cast<std::int32_t>(*current);
    } else {
        state.current_index = -1;
    }
    // The source is that of the current entry, so it can change as current moves through entries
    // added from different places.
    if (valid && entries[*current].source) {
        state.source = *entries[*current].source;
    }
    state.is_shuffle = is_shuffle;
    state.repeat_mode = repeat_mode;
    state.shuffle_mode = shuffle_mode;
    state.revision = static_cast<std::uint32_t>(revision);
    return state;
}

std::expected<ReplacedQueue, domain::AppError> replace_queue(
    PlayQueue& queue, std::span<const std::int64_t> track_ids, std::size_t start_index,
    domain::PlaySource source) {
    using domain::AppError;
    using domain::Severity;
    if (track_ids.empty()) {
        return std::unexpected(
            AppError("QUEUE_EMPTY", Severity::Warning, "No tracks provided to play"));
    }
    if (start_index >= track_ids.size()) {
        return std::unexpected(AppError("QUEUE_INDEX_OUT_OF_RANGE", Severity::Warning,
                                        "Invalid starting track position"));
    }
    if (track_ids.size() > kMaxQueueEntries) {
        return std::unexpected(AppError("QUEUE_FULL", Severity::Warning, "The queue is full"));
    }
    // The ids are drawn and the entries built before the mutex is taken.
    auto shared = std::make_shared<const domain::PlaySource>(std::move(source));
    auto fresh = make_queue_entries(track_ids, shared, false);
    // Takes the old entries out of the model and outlives the lock scope, so a large queue is
    // freed after the mutex is released.
    std::vector<QueueEntry> released;
    ReplacedQueue result;
    {
        const std::lock_guard lock(queue.mutex);
        QueueModel& model = queue.model;
        released = std::exchange(model.entries, std::move(fresh));
        model.current = start_index;
        model.original_order.reset();
        // The order is recorded before shuffling, by entry id, so it can be restored later even
        // though the indices change.
        if (model.is_shuffle) {
            std::vector<domain::EntryId> order;
            order.reserve(model.entries.size());
            for (const auto& entry : model.entries) {
                order.push_back(entry.entry_id);
            }
            model.original_order = std::move(order);
            model.shuffle_queue_order();
        }
        model.apply_queue_change();
        result.state = model.queue_snapshot();
        // current has a value here: start_index was checked against the track count, and a shuffle
        // sets it to 0.
        result.current_track_id = model.entries[*model.current].track_id;
    }
    return result;
}

}  // namespace zuno::core::queue
