#pragma once
// The next-track feed: tells the engine which track follows the one it plays, so that it can
// open it ahead for a gapless join or a crossfade, or that nothing follows. Each run ends with
// exactly one `SetNext`; runs hold the feed's own lock from start to end and so send in the
// order they took it.
#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::playback {
struct PlaybackLinks;
}

namespace zuno::core::playback::queue_steps {

// One detached run on the blocking pool (inline when the context has no runtime); returns at
// once.
void schedule_next_track_preload(const playback::PlaybackLinks& links);

// One run, in the caller's thread.
void preload_next_track(const playback::PlaybackLinks& links);

}  // namespace zuno::core::playback::queue_steps
