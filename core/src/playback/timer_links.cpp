/*
 * Hands the timers the engine, the queue and a preload callback, which holds its own copy of the
 * links.
 */
#include "zuno/core/playback/timer_links.hpp"

#include "zuno/core/playback/steps/next_track_feed.hpp"

namespace zuno::core::playback {

timers::TimerLinks timer_links(const PlaybackLinks& links) {
    return timers::TimerLinks{links.engine, links.queue,
                              [links] { queue_steps::schedule_next_track_preload(links); }};
}

}  // namespace zuno::core::playback
