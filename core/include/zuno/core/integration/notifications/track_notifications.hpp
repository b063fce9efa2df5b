#pragma once
// The desktop notification of a track that has just started: shown 800 ms after the start when
// that track still plays, the setting is still on, no private session runs, the main window is
// not in front and no notification went out in the last 4 whole seconds. External files have
// no library row and get none. Never fails: a refusal is one DEBUG line.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::integration::notifications {

inline constexpr std::string_view kNotificationsTarget = "zuno_lib::integration::notifications";
inline constexpr std::chrono::milliseconds NOTIFICATION_DELAY_MS{800};
inline constexpr std::chrono::seconds NOTIFICATION_MIN_INTERVAL_S{4};
inline constexpr std::uint32_t NOTIFICATION_ICON_PX = 512;

struct TrackNotification {
    std::string title;
    std::string body;  // plain text
    std::optional<std::filesystem::path> icon;
};

// The desktop's notification service; the program's is libnotify.
class NotificationFacility {
  public:
    virtual ~NotificationFacility() = default;
    virtual std::expected<void, std::string> show(const TrackNotification& notification) = 0;
};

struct NotificationServices {
    std::shared_ptr<NotificationFacility> facility;
    const runtime::Clock* clock = nullptr;  // the wait and the rate limit
    // Runs the task once the delay has passed on `clock`.
    std::function<void(std::chrono::milliseconds, std::function<void()>)> after;
    // Runs work on the blocking pool; false when it could not be queued.
    std::function<bool(std::function<void()>)> spawn_blocking;
};

// The artist and the album joined by " — ", or the one that holds text, or empty.
std::string notification_body(std::string_view artist, std::string_view album);

// The engine report handler's notification slot: `notify_track` stores the id and starts the
// task without waiting for it.
std::shared_ptr<playback::TrackNotificationSurface> make_track_notifications(
    const ipc::AppHandle& app, NotificationServices services);

// The task of one track start, from the end of the wait.
void show_track_notification(const ipc::AppHandle& app, const NotificationServices& services,
                             std::int64_t track_id);

}  // namespace zuno::core::integration::notifications
