#include "zuno/core/integration/tray/tray_state.hpp"

#include <array>

#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/integration/current_track_like.hpp"
#include "zuno/core/integration/media_controls/dispatch_media_request.hpp"
#include "zuno/core/integration/tray/main_window_visibility.hpp"
#include "zuno/core/ipc/app_exit.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::integration::tray {
namespace {

namespace log = domain::log;
using media_controls::MediaRequest;
using media_controls::MediaRequestKind;

TrayTexts application_texts(const std::optional<ipc::AppHandle>& app) {
    TrayTexts texts{&locale::english_table(), &locale::english_table()};
    if (!app) {
        return texts;
    }
    if (auto state = app->states().find<ipc::AppState>(); state && state->settings) {
        texts.current = &locale::current_locale_table(SettingsLanguage(*state->settings));
    }
    return texts;
}

std::shared_ptr<ipc::AppState> app_state_of(const std::optional<ipc::AppHandle>& app) {
    return app ? app->states().find<ipc::AppState>() : nullptr;
}

void log_row_failure(std::string_view message, const TrayResult& result) {
    if (!result) {
        log::debug(kTrayTarget, std::string(message), {{"error", result.error()}});
    }
}

}  // namespace

TrayState::TrayState(const ipc::AppHandle& app, std::shared_ptr<TrayBackend> backend,
                     TextSource texts, Spawner spawn)
    : app_(app), backend_(std::move(backend)), texts_(std::move(texts)), spawn_(std::move(spawn)) {}

std::string TrayState::text(std::string_view key) const {
    return tray_text(texts_ ? texts_() : application_texts(app_.lock()), key);
}

void TrayState::spawn(std::function<void()> task) const {
    if (spawn_) {
        spawn_(std::move(task));
        return;
    }
    auto state = app_state_of(app_.lock());
    if (state && state->playback && state->playback->runtime) {
        (void)state->playback->runtime->blocking().post(std::move(task));
    }
}

void TrayState::report_state(const zuno::audio::EngineState& state) {
    show_tray_playback_status(state.status);
    if (!state.track_id) {
        update_tray_track_row(TrayTrackInfo{});
    }
}

void TrayState::show_tray_playback_status(domain::PlaybackStatus status) {
    {
        const std::lock_guard lock(last_status_mutex_);
        if (last_status_shown_ == status) {
            return;
        }
        last_status_shown_ = status;
    }
    const auto key = status == domain::PlaybackStatus::Playing ? "tray.pause" : "tray.play";
    log_row_failure("Could not update the tray play/pause row",
                    backend_->set_label(TrayRow::PlayPause, text(key)));
}

void TrayState::update_tray_track_row(const TrayTrackInfo& info) {
    std::string label;
    std::string_view like_key = "tray.like";
    bool like_enabled = false;
    if (info.like == TrayLike::NoTrack) {
        label = text("tray.nothing_playing");
    } else {
        label = now_playing_label(info.title, info.artist, text("tray.nothing_playing"));
        like_key = info.like == TrayLike::Liked ? "tray.unlike" : "tray.like";
        like_enabled = true;
    }
    log_row_failure("Could not update the tray track row",
                    backend_->set_label(TrayRow::NowPlaying, label));
    log_row_failure("Could not update the tray like row",
                    backend_->set_label(TrayRow::Like, text(like_key)));
    log_row_failure("Could not update the tray like row",
                    backend_->set_enabled(TrayRow::Like, like_enabled));
}

void TrayState::schedule_tray_track_refresh(std::int64_t track_id) {
    spawn([self = shared_from_this(), track_id] { self->refresh_tray_track_rows(track_id); });
}

void TrayState::refresh_tray_track_rows(std::int64_t track_id) {
    auto state = app_state_of(app_.lock());
    if (!state) {
        return;
    }
    TrayTrackInfo info;
    if (state->catalog) {
        const std::array<std::int64_t, 1> ids{track_id};
        // A failed load shows the rows as for no track; the error is not logged.
        if (auto rows = catalog::load_track_rows(*state->catalog, ids); rows && !rows->empty()) {
            const auto& row = rows->front();
            info.title = row.title;
            info.artist = row.artist;
            info.like = row.liked ? TrayLike::Liked : TrayLike::NotLiked;
        }
    }
    update_tray_track_row(info);
}

void TrayState::relabel(TrayRow row, std::string_view key, std::string_view failure) {
    log_row_failure(failure, backend_->set_label(row, text(key)));
}

void TrayState::refresh_tray_labels() {
    const auto app = app_.lock();
    const bool in_front = app && main_window_in_front(*app);
    relabel(TrayRow::ShowHide, in_front ? "tray.hide" : "tray.show",
            "Could not update the tray window row");
    relabel(TrayRow::Previous, "tray.previous", "Could not update a tray row");
    relabel(TrayRow::Next, "tray.next", "Could not update a tray row");
    relabel(TrayRow::Quit, "tray.quit", "Could not update a tray row");
}

void TrayState::mark_hidden_to_tray() {
    hidden_to_tray.store(true);
    refresh_tray_labels();
}

void TrayState::handle_tray_menu_event(TrayRow row) {
    const auto app = app_.lock();
    if (!app) {
        return;
    }
    const auto dispatch = [this, &app](MediaRequestKind kind) {
        spawn([app = *app, kind] {
            media_controls::dispatch_media_request(MediaRequest(kind), app);
        });
    };
    switch (row) {
        case TrayRow::PlayPause:
            dispatch(MediaRequestKind::Toggle);
            return;
        case TrayRow::Previous:
            dispatch(MediaRequestKind::Previous);
            return;
        case TrayRow::Next:
            dispatch(MediaRequestKind::Next);
            return;
        case TrayRow::Like:
            spawn([app = *app] { set_current_track_like(app); });
            return;
        case TrayRow::ShowHide:
            toggle_main_window(*app);
            return;
        case TrayRow::Quit:
            if (auto exit = app->states().find<ipc::AppExit>(); exit && exit->request) {
                exit->request();
            }
            return;
        case TrayRow::NowPlaying:
            return;
    }
}

void TrayState::on_host_changed(bool present) {
    const bool was_present = host_present_.exchange(present);
    if (present || !was_present) {
        return;
    }
    // Without a host nothing shows the icon: a window hidden to it would be lost.
    if (hidden_to_tray.load()) {
        log::info(kTrayTarget, "The system tray went away; showing the main window");
        if (const auto app = app_.lock()) {
            show_main_window(*app);
        }
    }
}

std::shared_ptr<TrayState> find_tray(const ipc::AppHandle& app) {
    return app.states().find<TrayState>();
}

std::shared_ptr<TrayState> available_tray(const std::shared_ptr<TrayState>& tray) {
    return tray && tray->host_present() ? tray : nullptr;
}

}  // namespace zuno::core::integration::tray
