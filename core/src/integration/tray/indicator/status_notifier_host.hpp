#pragma once
// Whether the session has a panel that shows status-notifier items: the watcher
// `org.kde.StatusNotifierWatcher` is on the bus and says a host is registered. Without one the
// indicator library falls back to an icon that nothing shows.
#include <gio/gio.h>

#include <expected>
#include <string>

namespace zuno::core::integration::tray {

inline constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
inline constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

// Nothing when a host is there; the reason otherwise. Blocks for at most two seconds.
std::expected<void, std::string> status_notifier_host_ready(GDBusConnection* bus);

}  // namespace zuno::core::integration::tray
