#pragma once
// The queue moving on by itself after the engine's reports: the step of the track-finished task
// once a track played to its end, and the failure-skip task after a track failed to play. Both
// hold the playback lock while they move the queue and start a track, and block on the database
// and the drive, so they run on the blocking pool.
#include <chrono>
#include <cstdint>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::playback {
struct PlaybackLinks;
}

namespace zuno::core::playback::queue_steps {

// How long the failure-skip task leaves the user to act before it steps on.
inline constexpr std::chrono::milliseconds kFailureSkipWait{1000};

// After the play record: nothing when the engine went on by itself (into the track it had been
// given, or repeating the track); else the automatic advance. True when that advance found the
// end of the queue and `autoplay_when_queue_ends` was on at the report: library radio is to run.
bool track_finished_queue_step(const ipc::AppHandle& app, const playback::PlaybackLinks& links,
                               bool engine_went_on, bool autoplay_when_queue_ends);

// The failure-skip task: waits `wait` on `clock`, takes the playback lock and, unless something
// took over meanwhile (the engine plays, pauses or holds another track; the queue's current entry
// is another track; the pending-advance mark names the failed track, which it then clears), steps
// the queue past the failed entry, at most one attempt per entry. Ends with one `queue:changed`
// once it got past those checks, whatever the outcome.
void advance_after_track_end(const ipc::AppHandle& app, const playback::PlaybackLinks& links,
                             std::int64_t failed_track_id, const runtime::Clock& clock,
                             std::chrono::steady_clock::duration wait = kFailureSkipWait);

}  // namespace zuno::core::playback::queue_steps
