/*
 * Saves the scanned tracks batch by batch on a pool thread. `start` queues a batch and posts a
 * writer when none is active; `drain` pops one batch at a time, waits for its covers and saves it
 * outside the lock; `finish` waits for the writer and collects the count. `mutex_` guards the
 * queue, the `draining_` flag and the saved count, and whoever sets `draining_` answers for the
 * queue until the flag is cleared.
 */
#include "librarysync/batch_writer.hpp"

#include <exception>
#include <string>
#include <utility>

#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/librarysync/save_track_batch.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {
namespace {

std::string write_failure_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown failure";
    }
}

// Fills in the covers the batch's tracks waited for (their stores ended long before, as a rule).
void fill_pending_covers(std::vector<store::ScannedTrack>& tracks,
                         const std::vector<BatchWriter::Pending>& pending) {
    for (const BatchWriter::Pending& entry : pending) {
        std::optional<domain::CoverInfo> cover;
        try {
            // Blocks until the cover's store has ended. It throws when the store failed or its
            // promise was dropped unfulfilled, and then only the cover is lost, not the track.
            cover = entry.cover.get();
        } catch (...) {
            domain::log::warn(kLibrarySyncTarget,
                              "A cover store failed; the track is saved without its cover",
                              {{"error", write_failure_text(std::current_exception())}});
        }
        domain::Track& track = tracks[entry.index].track;
        // The hash has to be read before the next line moves the cover away.
        track.cover_hash = cover ? cover->hash : std::string();
        track.extras->cover = std::move(cover);
    }
}

std::uint64_t write_batch(store::SyncStore& store, std::vector<store::ScannedTrack>& tracks,
                          const std::vector<BatchWriter::Pending>& pending) {
    fill_pending_covers(tracks, pending);
    return save_track_batch(store, tracks, nullptr);
}

}  // namespace

// Marks the writer handed to the pool; dropped unrun, it gives the queue back.
struct BatchWriter::DrainTicket {
    BatchWriter& writer;
    bool ran = false;
    // Runs when the last copy of the ticket goes. After a finished drain it must not touch the
    // writer, which may be destroyed as soon as `finish` has seen `draining_` cleared.
    ~DrainTicket() {
        if (!ran) {
            writer.drain_dropped();
        }
    }
};

BatchWriter::~BatchWriter() {
    finish();
}

std::uint64_t BatchWriter::start(std::vector<store::ScannedTrack>& batch,
                                 std::vector<Pending>& pending) {
    std::unique_lock lock(mutex_);
    if (batch.empty()) {
        pending.clear();
        return std::exchange(saved_, 0);
    }
    // The second test ends the wait when the pool has dropped the writer: nobody would pop the
    // queue then, and a full queue would block the scan forever.
    changed_.wait(lock, [&] { return queue_.size() < kMaxWaitingBatches || !draining_; });
    queue_.push_back(Write{std::move(batch), std::move(pending)});
    batch.clear();
    pending.clear();
    const std::uint64_t ended = std::exchange(saved_, 0);
    if (!draining_) {
        draining_ = true;
        // post_drain may run `drain` on this very thread, and `drain` locks the same mutex.
        lock.unlock();
        post_drain();
    }
    return ended;
}

std::uint64_t BatchWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !draining_; });
    if (!queue_.empty()) {
        // The pool dropped the writer: the rest is written here.
        draining_ = true;
        lock.unlock();
        drain();
        lock.lock();
    }
    return std::exchange(saved_, 0);
}

void BatchWriter::post_drain() {
    auto ticket = std::make_shared<DrainTicket>(*this);
    const bool posted = pool_.post([ticket] {
        ticket->ran = true;
        ticket->writer.drain();
    });
    if (!posted) {
        // Marks the ticket as used, since `drain` clears `draining_` itself.
        ticket->ran = true;
        drain();
    }
}

void BatchWriter::drain() {
    for (;;) {
        Write write;
        {
            std::lock_guard lock(mutex_);
            // The empty test and the cleared flag share one lock, so `start` cannot queue a batch
            // in between and count on a writer that is about to leave.
            if (queue_.empty()) {
                draining_ = false;
                changed_.notify_all();
                return;
            }
            write = std::move(queue_.front());
            queue_.pop_front();
            changed_.notify_all();
        }
        // Stays 0 when the write throws: that batch is neither counted nor queued again, and the
        // loop goes on with the next one.
        std::uint64_t written = 0;
        try {
            written = write_batch(store_, write.tracks, write.pending);
        } catch (...) {
            domain::log::warn(kLibrarySyncTarget, "A batch write task failed",
                              {{"error", write_failure_text(std::current_exception())}});
        }
        std::lock_guard lock(mutex_);
        saved_ += written;
    }
}

void BatchWriter::drain_dropped() {
    std::lock_guard lock(mutex_);
    draining_ = false;
    changed_.notify_all();
}

}  // namespace zuno::core::librarysync
