#include "librarysync/forward_watch_event.hpp"

namespace zuno::core::librarysync {

void forward_watch_event(PathChannel& channel, inotify::WatchReport report) {
    if (!report) {
        return;
    }
    for (std::filesystem::path& path : report->paths) {
        // Once the loop has gone each send returns at once: the rest are dropped the same way.
        channel.send(std::move(path));
    }
}

}  // namespace zuno::core::librarysync
