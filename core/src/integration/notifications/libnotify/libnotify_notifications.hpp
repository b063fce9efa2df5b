#pragma once
// The track notification over libnotify (the desktop's notification server on the session
// bus): the title as the summary, the body escaped as markup only for a server that reads
// markup, the cover as an `image-path` file URI, and the notification marked transient.
#include <memory>

#include "zuno/core/integration/notifications/track_notifications.hpp"

namespace zuno::core::integration::notifications {

// Calls `notify_init("Zuno")` once; `show` may then run on any thread.
std::shared_ptr<NotificationFacility> make_libnotify_notifications();

}  // namespace zuno::core::integration::notifications
