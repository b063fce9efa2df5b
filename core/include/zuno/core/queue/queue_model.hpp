#pragma once
// The play queue: every entry in play order (history, the current entry, what comes next), the
// current position, the "play next" block, the shuffle and repeat modes, the unshuffled order,
// a change counter and the four stop flags the timers share. It knows nothing of the engine,
// the database or the page. It lives behind `PlayQueue::mutex`; every operation but
// `replace_queue` expects that mutex held by its caller.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "zuno/core/ipc/events/queue_state.hpp"
#include "zuno/core/queue/chacha_rng.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::queue {

inline constexpr std::size_t kMaxQueueEntries = 250'000;

struct QueueEntry {
    domain::EntryId entry_id;
    std::int64_t track_id = 0;  // negative for files opened from outside the library
    // One source per adding call, shared by every entry that call made.
    std::shared_ptr<const domain::PlaySource> source;
    bool next_up = false;  // part of the "play next" block right after the current entry
};

// One entry per track id, in order, each with a fresh version-4 id; the random bytes of all of
// them come from one read of the operating system's source.
std::vector<QueueEntry> make_queue_entries(std::span<const std::int64_t> track_ids,
                                           const std::shared_ptr<const domain::PlaySource>& source,
                                           bool next_up);

class QueueModel {
  public:
    QueueModel() = default;
    explicit QueueModel(const ChaChaRng::Seed& seed) : rng(seed) {}

    std::vector<QueueEntry> entries;
    std::optional<std::size_t> current;
    // Set when the automatic advance loaded the next entry paused; cleared by every other
    // change of `current`, and once that entry plays (the user resumed it).
    std::optional<std::int64_t> paused_start;
    // The entry ids in their order before shuffling; absent while shuffle is off.
    std::optional<std::vector<domain::EntryId>> original_order;
    ChaChaRng rng;
    std::uint64_t revision = 0;
    bool is_shuffle = false;
    domain::RepeatMode repeat_mode = domain::RepeatMode::None;
    domain::ShuffleMode shuffle_mode = domain::ShuffleMode::Standard;
    bool stop_after_track = false;
    bool stop_at_queue_end = false;
    bool stop_after_track_fired = false;
    bool stop_at_queue_end_fired = false;

    // Puts the current entry first, the "play next" block behind it, and shuffles the rest
    // (history included) behind them. Leaves the counter, the flags and the order to the caller.
    void shuffle_queue_order();
    // Fisher-Yates over `slice` with this queue's generator.
    void shuffle_slice(std::span<QueueEntry> slice);
    // The reshuffle when a shuffled queue wraps to its start: the block dissolves, the whole
    // list is shuffled, and the track that just played is not first unless every entry holds it.
    void reshuffle_on_wrap();
    // Makes `index` current: revision + 1, `paused_start` set to `paused`, block normalised.
    void select_entry(std::size_t index, std::optional<std::int64_t> paused = std::nullopt);
    // Restores the invariants on `current`, `original_order` and the "play next" block.
    void normalize_next_up();
    // The step that ends every queue change: revision + 1, `paused_start` cleared, block
    // normalised.
    void apply_queue_change();
    // The page's snapshot: the revision's low 32 bits, and -1 for a current index that is
    // absent, out of range or beyond a signed 32-bit integer.
    QueueState queue_snapshot() const;
};

// The one queue of the process with its mutex, and the count of saved entries the session
// restore could not bring back, reported once.
struct PlayQueue {
    PlayQueue() = default;
    explicit PlayQueue(const ChaChaRng::Seed& seed) : model(seed) {}

    // Plain and non-reentrant; held for one model operation, never across a wait, an engine
    // command, a database call or an emission.
    std::mutex mutex;
    QueueModel model;
    std::atomic<std::uint32_t> restore_notice{0};
};

struct ReplacedQueue {
    QueueState state;
    std::int64_t current_track_id = 0;
};

// Builds a new queue from `track_ids` with `start_index` current, under the queue mutex.
// Fails with QUEUE_EMPTY, QUEUE_INDEX_OUT_OF_RANGE or QUEUE_FULL (checked in that order) and
// then leaves the queue as it was.
std::expected<ReplacedQueue, domain::AppError> replace_queue(
    PlayQueue& queue, std::span<const std::int64_t> track_ids, std::size_t start_index,
    domain::PlaySource source);

}  // namespace zuno::core::queue
