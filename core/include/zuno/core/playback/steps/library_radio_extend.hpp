#pragma once
// The queue ran out: appends up to 20 tracks like the current entry and the four before it,
// labelled with the current track's title, and plays the first of them as the automatic advance
// does. Ends without a change when the queue's revision moved during the choice or the engine
// plays by then. Failures are logged. Blocks on the store: run it on the blocking pool.
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/queue/radio.hpp"

namespace zuno::core::playback::queue_steps {

void library_radio_extend(const ipc::AppHandle& app, const PlaybackLinks& links,
                          const radio::RadioChooser& choose);

}  // namespace zuno::core::playback::queue_steps
