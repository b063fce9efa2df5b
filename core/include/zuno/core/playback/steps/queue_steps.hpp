#pragma once
// The steps that move through the play queue and make the engine play what it points at: play
// a new list, start an entry, go to the next entry (on request or because a track ended on its
// own, stepping over entries that cannot be played) and go back. Each step holds the playback
// lock from start to end and the queue mutex only for single model operations; it blocks on
// the database and the drive, so callers run it on the blocking pool. Every step but the two
// refusals named below ends with one `queue:changed`.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::playback {
struct PlaybackLinks;
}

namespace zuno::core::playback::queue_steps {

inline constexpr std::string_view kQueueLogTarget = "zuno_lib::ipc::queue";

// QUEUE_EMPTY, "The queue is empty": a step that finds no entry to move to.
domain::AppError queue_empty_error();

// Prepares the track and sends `Load`; leaves the queue alone. The preparation's error, or
// the engine's unavailable or stopped error.
std::expected<void, domain::AppError> start_entry_playback(const playback::PlaybackLinks& links,
                                                           std::int64_t track_id);

// Replaces the queue with `start_index` current and starts that entry. A refused queue
// (empty, index out of range, full) is returned with no event; a start entry that cannot be
// played is returned after the event, the new queue kept.
std::expected<void, domain::AppError> play_queue_from(const ipc::AppHandle& app,
                                                      const playback::PlaybackLinks& links,
                                                      std::span<const std::int64_t> track_ids,
                                                      std::size_t start_index,
                                                      domain::PlaySource source);

// Takes the playback lock around `play_entry_skipping_unplayable`.
bool play_next(const ipc::AppHandle& app, const playback::PlaybackLinks& links, bool automatic);

// The advance, at most one attempt per entry: `automatic` is false when the user asked for
// the next track (the queue always wraps then) and true when the current one finished on its
// own. True only when the automatic advance found the end of the queue. The caller holds the
// playback lock.
bool play_entry_skipping_unplayable(const ipc::AppHandle& app, const playback::PlaybackLinks& links,
                                    bool automatic);

// Back to the previous entry, or the current one from its start after its first 3 seconds.
// An empty queue is refused with no event.
std::expected<void, domain::AppError> play_previous(const ipc::AppHandle& app,
                                                    const playback::PlaybackLinks& links);

}  // namespace zuno::core::playback::queue_steps
