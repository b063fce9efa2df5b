/*
 * Turns a track start into at most one desktop notification. `notify_track` records the track id
 * and schedules a delayed check; `show_track_notification` then looks again at the id, the engine,
 * the settings, the window and the rate limit, and only after these passes the slow work to the
 * blocking pool. There `build_and_show` loads the track's row, picks the texts and the cover, and
 * calls the facility. The id shared through the application state is what lets a later track
 * cancel an earlier one's pending check. A check that fails ends the run quietly.
 */
#include "zuno/core/integration/notifications/track_notifications.hpp"

#include <array>
#include <exception>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/covers/thumbnails.hpp"
#include "zuno/core/integration/tray/main_window_visibility.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::integration::notifications {
namespace {

namespace log = domain::log;

// Text made of white space alone counts as missing, so it gets a fallback or is left out.
bool has_text(std::string_view text) {
    return !domain::text::trim_white_space(text).empty();
}

// Step 6: lets the notification through at most once per interval. The time is stored before
// the notification is built, so one that fails later still starts an interval.
bool pass_rate_limit(ipc::LastNotificationTime& last, const runtime::Clock& clock) {
    // The lock covers both the comparison and the store, so two checks running at once cannot both
    // pass.
    const std::lock_guard lock(last.mutex);
    const auto now = clock.now();
    if (last.at) {
        if (now < *last.at) {
            return false;  // the clock went backwards
        }
        // The limit itself passes: a gap of exactly the interval is not below it and is let
        // through.
        if (std::chrono::duration_cast<std::chrono::seconds>(now - *last.at) <
            NOTIFICATION_MIN_INTERVAL_S) {
            return false;
        }
    }
    last.at = now;
    return true;
}

// Steps 7 to 12, on the blocking pool.
void build_and_show(const ipc::AppState& state, NotificationFacility& facility,
                    const std::string& language, std::int64_t track_id) {
    const std::array<std::int64_t, 1> ids{track_id};
    // An unreadable catalog and a track no longer in it end the same way, with no notification.
    auto rows = catalog::load_track_rows(*state.catalog, ids);
    if (!rows || rows->empty()) {
        return;
    }
    const auto& row = rows->front();
    const auto& table = locale::locale_table_for_language(language);
    TrackNotification notification;
    notification.title =
        has_text(row.title)
            ? row.title
            : std::string(locale::locale_text_or_english(table, "notifications.unknown_title"));
    const std::string artist =
        has_text(row.artist)
            ? row.artist
            : std::string(locale::locale_text_or_english(table, "notifications.unknown_artist"));
    // Without a cover hash or a cover service the icon stays unset, and the notification goes out
    // without a picture.
    if (!row.cover_hash.empty() && state.covers) {
        notification.icon =
            state.covers->cover_thumbnail_file(covers::cover_hash_of_row_cover(row.cover_hash));
    }
    notification.body = notification_body(artist, row.album);
    if (auto shown = facility.show(notification); !shown) {
        log::debug(kNotificationsTarget, "Could not show the track notification",
                   {{"error", shown.error()}});
    }
}

// Holds the application weakly, so neither this surface nor a pending delay keeps it alive during
// shutdown.
class TrackNotifications final : public playback::TrackNotificationSurface {
  public:
    TrackNotifications(const ipc::AppHandle& app, NotificationServices services)
        : app_(app), services_(std::move(services)) {}

    void notify_track(std::int64_t track_id) override {
        auto app = app_.lock();
        if (!app || !services_.after) {
            return;
        }
        const auto state = app->states().find<ipc::AppState>();
        if (!state) {
            return;
        }
        // Stored before the delay starts, because the delayed check compares against it. If track
        // 6 starts while track 5 is waiting, the check for 5 reads 6 and stops, and the check for
        // 6 carries on.
        state->notified_track_id->exchange(track_id);
        services_.after(NOTIFICATION_DELAY_MS, [weak = app_, services = services_, track_id] {
            if (auto app = weak.lock()) {
                show_track_notification(*app, services, track_id);
            }
        });
    }

  private:
    ipc::WeakAppHandle app_;
    NotificationServices services_;
};

}  // namespace

// Joins the parts that have text: "A" and "B" give "A — B", while " " and "B" give just "B". The
// parts are tested trimmed but returned untrimmed, and two blank parts give an empty string.
std::string notification_body(std::string_view artist, std::string_view album) {
    const bool with_artist = has_text(artist);
    const bool with_album = has_text(album);
    if (with_artist && with_album) {
        return std::string(artist) + " \u2014 " + std::string(album);
    }
    if (with_artist) {
        return std::string(artist);
    }
    return with_album ? std::string(album) : std::string();
}

std::shared_ptr<playback::TrackNotificationSurface> make_track_notifications(
    const ipc::AppHandle& app, NotificationServices services) {
    return std::make_shared<TrackNotifications>(app, std::move(services));
}

void show_track_notification(const ipc::AppHandle& app, const NotificationServices& services,
                             std::int64_t track_id) {
    const auto state = app.states().find<ipc::AppState>();
    if (!state || !services.facility || !services.clock || !state->catalog) {
        return;
    }
    if (state->notified_track_id->load() != track_id) {
        return;  // a newer track started and has its own task
    }
    // The delay leaves time for a pause or a stop, so the engine must still be playing this very
    // track.
    const auto snapshot = core::audio::engine_snapshot(state->engine.get());
    if (snapshot.track_id != track_id || snapshot.status != domain::PlaybackStatus::Playing) {
        return;
    }
    if (!state->settings) {
        return;
    }
    const auto settings = state->settings->snapshot();
    if (!settings->general.notify_on_track_change || settings->playback.private_session) {
        return;
    }
    if (tray::main_window_in_front(app)) {
        return;
    }
    // Comes after every other check because passing it starts an interval; a notification held
    // back by the settings or by a window in front must not use one up.
    if (!pass_rate_limit(*state->last_notification_at, *services.clock)) {
        return;
    }
    // The task runs after this function has returned, so it holds its own state, facility and
    // language instead of references to locals.
    auto work = [state, facility = services.facility, language = settings->general.language,
                 track_id] {
        // A thrown exception ends here as a debug line and does not reach the pool that runs the
        // task.
        try {
            build_and_show(*state, *facility, language, track_id);
        } catch (const std::exception& failure) {
            log::debug(kNotificationsTarget, "The track notification task failed",
                       {{"error", failure.what()}});
        }
    };
    if (!services.spawn_blocking || !services.spawn_blocking(std::move(work))) {
        log::debug(kNotificationsTarget, "The track notification task failed",
                   {{"error", "the blocking pool has stopped"}});
    }
}

}  // namespace zuno::core::integration::notifications
