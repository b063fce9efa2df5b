#pragma once
// What every road to the engine shares: the catalogue's store, the playback lock that keeps
// whole playback steps apart, the lock of the next-track feed, the unplayable streak, and two
// slots filled once at start-up (the play queue, the registry of opened files).
//
// Playback work that waits (on these locks, the drive or the database) runs on the runtime's
// blocking pool, so that a slow drive delays only its own step and never the async workers;
// main-thread commands take only the queue and timers mutexes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/fifo_mutex.hpp"
#include "zuno/core/runtime/set_once_slot.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::playback {

struct PlaybackContext {
    PlaybackContext(std::shared_ptr<const catalog::CatalogStore> catalog_,
                    runtime::AsyncRuntime* runtime_)
        : catalog(std::move(catalog_)), runtime(runtime_) {}

    std::shared_ptr<const catalog::CatalogStore> catalog;  // its reader pool serves every read
    // The runtime the later playback tasks are spawned on; it outlives the application state.
    runtime::AsyncRuntime* runtime = nullptr;
    runtime::FifoMutex playback_lock;
    runtime::FifoMutex next_track_feed_lock;
    // Tracks in a row that failed while playing.
    std::atomic<std::uint32_t> unplayable_streak{0};
    SetOnceSlot<queue::PlayQueue> queue;
    SetOnceSlot<external::ExternalFileRegistry> opened_files;
};

// Waits, without a time-out and in arrival order, for the playback lock.
[[nodiscard]] runtime::FifoMutex::Guard lock_playback_state(PlaybackContext& context);

// The kind of source the queue plays `track_id` from: the current entry's when it holds the
// track, else the following entry's when that one does; nothing otherwise. One hold of the
// queue mutex.
std::optional<domain::PlaySourceKind> current_entry_source_kind(queue::PlayQueue& queue,
                                                                std::int64_t track_id);

}  // namespace zuno::core::playback
