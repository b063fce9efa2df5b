#pragma once
// The batch saving of one scan on a thread of the blocking pool, so that the readers go on
// while a batch is written. One write at a time: a batch is handed over only after the write
// before it has ended, so the writes of one scan keep their order and never overlap.
#include <cstdint>
#include <memory>
#include <vector>

#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/runtime/join_handle.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::core::librarysync {

class BatchWriter {
  public:
    BatchWriter(runtime::BlockingPool& pool, store::SyncStore& store)
        : pool_(pool), store_(store) {}
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;
    // A write under way is waited for: its batch reaches the database even when the scan ends
    // early.
    ~BatchWriter();

    // Waits for the write under way, then starts writing `batch` (taken over: the caller's list
    // is left empty; an empty one starts nothing). Gives the count of the write waited for.
    std::uint64_t start(std::vector<store::ScannedTrack>& batch);

    // Waits for the write under way; gives its count (0 when none was under way).
    std::uint64_t finish();

  private:
    struct Write {
        std::vector<store::ScannedTrack> tracks;
        bool started = false;  // set on the pool's thread before the first save
    };

    runtime::BlockingPool& pool_;
    store::SyncStore& store_;
    std::shared_ptr<Write> write_;
    runtime::JoinHandle<std::uint64_t> handle_;
};

}  // namespace zuno::core::librarysync
