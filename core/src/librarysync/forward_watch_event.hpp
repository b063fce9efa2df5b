#pragma once
// The watcher's handler for a root's sync loop: every path of a create, modify or remove
// report goes into the path channel, one message per path in the report's order, with a
// blocking send; a failure report is dropped (the periodic rescan covers what the watcher
// missed). Runs on the watcher's thread, never on a pool.
#include "lib/inotify/folder_watcher.hpp"
#include "zuno/core/librarysync/path_channel.hpp"

namespace zuno::core::librarysync {

void forward_watch_event(PathChannel& channel, inotify::WatchReport report);

}  // namespace zuno::core::librarysync
