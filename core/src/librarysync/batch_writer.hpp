#pragma once
// The batch saving of one scan on a thread of the blocking pool, so that the readers go on
// while batches are written. Batches are queued and written one after the other by one writer
// at a time, so the writes of one scan keep their order and never overlap; the scan waits only
// when two batches already wait for the writer.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "zuno/core/librarysync/cover_stage.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::core::librarysync {

class BatchWriter {
  public:
    // A track of the batch, by its place, whose cover another reader of the scan is storing:
    // the write waits for it and fills the cover in before the batch is saved.
    struct Pending {
        std::size_t index = 0;
        PendingCover cover;
    };

    static constexpr std::size_t kMaxWaitingBatches = 2;

    BatchWriter(runtime::BlockingPool& pool, store::SyncStore& store)
        : pool_(pool), store_(store) {}
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;
    // The queued writes are waited for: their batches reach the database even when the scan
    // ends early.
    ~BatchWriter();

    // Queues `batch` with its `pending` covers (both taken over: the caller's lists are left
    // empty; an empty batch queues nothing), waiting first while `kMaxWaitingBatches` batches
    // wait already. Gives the count of the writes that ended since the last call.
    std::uint64_t start(std::vector<store::ScannedTrack>& batch, std::vector<Pending>& pending);

    // Waits for every queued write; gives the count of the writes that ended since the last
    // call.
    std::uint64_t finish();

  private:
    struct Write {
        std::vector<store::ScannedTrack> tracks;
        std::vector<Pending> pending;
    };
    struct DrainTicket;

    // Hands the queue to a writer on the pool; the caller writes it when the pool takes no work.
    void post_drain();
    // Writes the queued batches in order until none is left.
    void drain();
    // The pool dropped the writer without running it (it is stopping).
    void drain_dropped();

    runtime::BlockingPool& pool_;
    store::SyncStore& store_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Write> queue_;
    bool draining_ = false;  // a writer owns the queue
    std::uint64_t saved_ = 0;
};

}  // namespace zuno::core::librarysync
