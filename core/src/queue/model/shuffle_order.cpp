/*
 * Installs drawn track lists as the queue and later brings a shuffled queue back to its remembered
 * order. The replace functions use the draw in the order given and may store entry ids in
 * original_order; restore_unshuffled_order consumes that list and sorts the live entries by it.
 * All of them work on a bare QueueModel without locking.
 */
#include "zuno/core/queue/shuffle_order.hpp"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zuno::core::queue {
namespace {

std::optional<std::size_t> shuffle_current(const QueueModel& model) {
    if (model.current && *model.current < model.entries.size()) {
        return model.current;
    }
    return std::nullopt;
}

// Ids rather than indices are kept, so the remembered order stays usable after entries are moved,
// added or removed.
std::vector<domain::EntryId> present_order(const QueueModel& model) {
    std::vector<domain::EntryId> ids;
    ids.reserve(model.entries.size());
    for (const auto& entry : model.entries) {
        ids.push_back(entry.entry_id);
    }
    return ids;
}

// (remembered position or the one before it, 0 remembered / 1 added, position among the rest).
using RestoreKey = std::tuple<std::size_t, int, std::size_t>;

}  // namespace

// Needs a draw with at least one id, since its first track becomes current and is the return
// value. Too long a draw is refused before the model changes.
std::expected<std::int64_t, domain::AppError> replace_queue_shuffled(
    QueueModel& model, std::span<const std::int64_t> draw,
    const std::shared_ptr<const domain::PlaySource>& source, bool shuffle) {
    if (draw.size() > kMaxQueueEntries) {
        return std::unexpected(
            domain::AppError("QUEUE_FULL", domain::Severity::Warning, "The queue is full"));
    }
    model.entries = make_queue_entries(draw, source, false);
    model.current = 0;
    model.is_shuffle = shuffle;
    if (shuffle) {
        // What is remembered is the drawn order itself, so a later restore returns to the draw.
        model.original_order = present_order(model);
    } else {
        model.original_order.reset();
    }
    model.apply_queue_change();
    return model.entries.front().track_id;
}

// Keeps the current entry, with its id, at the front and replaces everything else with the draw.
void replace_after_current_shuffled(QueueModel& model, std::span<const std::int64_t> draw,
                                    const std::shared_ptr<const domain::PlaySource>& source) {
    // Must be taken before the current entry is moved out of the model. Of the new queue only the
    // kept entry appears in this list; the drawn ones count as added in a later restore.
    auto original = present_order(model);
    const auto current = shuffle_current(model);
    std::vector<QueueEntry> entries;
    std::vector<std::int64_t> rest;
    rest.reserve(draw.size());
    std::size_t room = kMaxQueueEntries;
    if (current) {
        QueueEntry kept = std::move(model.entries[*current]);
        kept.next_up = false;
        // Drops every copy of the current track from the draw, so it does not come up again behind
        // itself.
        for (const auto id : draw) {
            if (id != kept.track_id) {
                rest.push_back(id);
            }
        }
        entries.push_back(std::move(kept));
        room -= 1;
    } else {
        rest.assign(draw.begin(), draw.end());
    }
    // A surplus is cut off here rather than refused; the kept entry has already used one place.
    if (rest.size() > room) {
        rest.resize(room);
    }
    auto drawn = make_queue_entries(rest, source, false);
    entries.insert(entries.end(), std::make_move_iterator(drawn.begin()),
                   std::make_move_iterator(drawn.end()));
    model.entries = std::move(entries);
    model.current = current ? std::optional<std::size_t>(0) : std::nullopt;
    model.is_shuffle = true;
    model.original_order = std::move(original);
    model.apply_queue_change();
}

void restore_unshuffled_order(QueueModel& model) {
    model.is_shuffle = false;
    // Taking the list out leaves original_order empty, so a second call only keeps the present
    // order.
    auto original = std::exchange(model.original_order, std::nullopt);
    if (!original) {
        model.apply_queue_change();
        return;
    }
    std::unordered_map<domain::EntryId, std::size_t> remembered;
    remembered.reserve(original->size());
    for (std::size_t i = 0; i < original->size(); ++i) {
        remembered.try_emplace((*original)[i], i);
    }

    // A: the current entry's block; B: everything else, the current entry included.
    const auto current = shuffle_current(model);
    std::vector<QueueEntry> block;
    std::vector<QueueEntry> rest;
    rest.reserve(model.entries.size());
    std::optional<domain::EntryId> current_id;
    std::size_t block_end = 0;
    if (current) {
        current_id = model.entries[*current].entry_id;
        block_end = *current + 1;
        while (block_end < model.entries.size() && model.entries[block_end].next_up) {
            ++block_end;
        }
    }
    for (std::size_t i = 0; i < model.entries.size(); ++i) {
        auto& entry = model.entries[i];
        // The block is set aside so that sorting cannot part it from the current entry; it is put
        // back below.
        if (current && i > *current && i < block_end) {
            block.push_back(std::move(entry));
        } else {
            rest.push_back(std::move(entry));
        }
    }

    // The keys sit in a vector beside B: one sort of indices, no lookups while comparing.
    std::vector<RestoreKey> keys(rest.size());
    // An added entry sorts right after the last remembered entry before it. With A B C remembered
    // and C X A B queued, C gets (2, 0, 0) and X gets (2, 1, 1), so the result is A B C X. Added
    // entries ahead of any remembered one use position 0.
    std::size_t last = 0;
    for (std::size_t j = 0; j < rest.size(); ++j) {
        if (auto it = remembered.find(rest[j].entry_id); it != remembered.end()) {
            keys[j] = {it->second, 0, 0};
            last = it->second;
        } else {
            keys[j] = {last, 1, j};
        }
    }
    std::vector<std::size_t> order(rest.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Remembered positions differ from each other and added entries differ in j, so no keys tie
    // and an unstable sort is enough.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    std::vector<QueueEntry> restored;
    restored.reserve(rest.size() + block.size());
    std::optional<std::size_t> new_current;
    for (const auto j : order) {
        restored.push_back(std::move(rest[j]));
        // The id is read from restored, because rest[j] has just been moved from.
        if (current_id && restored.back().entry_id == *current_id) {
            new_current = restored.size() - 1;
            restored.insert(restored.end(), std::make_move_iterator(block.begin()),
                            std::make_move_iterator(block.end()));
        }
    }
    model.entries = std::move(restored);
    model.current = new_current;
    model.apply_queue_change();
}

}  // namespace zuno::core::queue
