#pragma once
// The stop timers' view of the playback handles: the engine, the queue, and the next-track feed
// rescheduled over all three when a stop flag changes.
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/timers/timers.hpp"

namespace zuno::core::playback {

timers::TimerLinks timer_links(const PlaybackLinks& links);

}  // namespace zuno::core::playback
