#pragma once
// The engine's reports turned into what the rest of the program sees of playback: the audio
// events for the page, the queue following the engine across a gapless join or a crossfade, the
// play history, the autosave's wake-up on a pause or stop, and the stop after three unplayable
// tracks in a row. Called on the engine thread, once per report; it never waits: database and
// queue work (the play records, the queue moving on after a track ended or failed, library
// radio) goes to tasks on the blocking pool.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "zuno/audio/engine.hpp"
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/runtime/join_handle.hpp"
#include "zuno/core/runtime/set_once_slot.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/store/play_history.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core {
class SettingsService;
}
namespace zuno::core::queue {
struct PlayQueue;
}
namespace zuno::core::playback {
struct PlaybackContext;
}
namespace zuno::core::session {
class SessionSaver;
}

namespace zuno::core::playback {

inline constexpr std::string_view kEngineLinkTarget = "zuno_lib::app::engine_link";
// A track that reached this position before it ended resets the unplayable streak.
inline constexpr std::uint64_t kStreakResetPositionMs = 1'000;
inline constexpr std::uint32_t kUnplayableStreakLimit = 3;

// The desktop surfaces the reports drive; each slot stays unset until its surface exists, and a
// report skips what needs an unset slot.
class MediaControlsSurface {
  public:
    virtual ~MediaControlsSurface() = default;
    virtual void report_state(const zuno::audio::EngineState& state) = 0;
    virtual void describe_track(std::int64_t track_id) = 0;
};
class TrackNotificationSurface {
  public:
    virtual ~TrackNotificationSurface() = default;
    virtual void notify_track(std::int64_t track_id) = 0;
};
class TraySurface {
  public:
    virtual ~TraySurface() = default;
    virtual void report_state(const zuno::audio::EngineState& state) = 0;
    virtual void show_track(std::int64_t track_id) = 0;
};

// What the handler remembers of the track now playing, for the history.
struct CurrentPlay {
    std::int64_t track_id = 0;
    std::shared_ptr<const domain::PlaySource> source;
    std::int64_t started_at_ms = 0;  // Unix milliseconds
    bool is_private = false;
    // Started at the queue's request while the queue held it back: its start is taken again at
    // the first playing state.
    bool restamp_on_play = false;
};

// A handle that goes from unset to set once, holding its object weakly.
template <class T>
class SetOnceWeak {
  public:
    bool set(const std::shared_ptr<T>& value) {
        const std::lock_guard lock(mutex_);
        if (set_) {
            return false;
        }
        value_ = value;
        set_ = true;
        return true;
    }
    std::shared_ptr<T> lock() const {
        const std::lock_guard lock(mutex_);
        return value_.lock();
    }

  private:
    mutable std::mutex mutex_;
    std::weak_ptr<T> value_;
    bool set_ = false;
};

// Whether the engine went on by itself after a track played to its end: into the next track it
// had been given (`Advanced`), or repeating the track (`Finished` while the engine holds repeat
// one: it restarts the track under that mode whatever its join switches say).
bool engine_went_on(zuno::audio::EndReason reason, const zuno::audio::EngineState& engine);

// The wall clock the plays are stamped with, in Unix milliseconds.
using UnixClock = std::function<std::int64_t()>;
std::int64_t unix_now_ms();

class EngineReportHandler final : public zuno::audio::EngineEventSink {
  public:
    struct Links {
        std::shared_ptr<const store::Store> store;
        std::shared_ptr<queue::PlayQueue> queue;
        std::shared_ptr<playback::PlaybackContext> playback;  // its runtime runs the tasks
        std::shared_ptr<const SettingsService> settings;      // null: the defaults
        // What the failure-skip task waits on; null: the steady clock.
        std::shared_ptr<const runtime::Clock> skip_clock;
    };

    EngineReportHandler(ipc::AppHandle app, Links links, UnixClock clock = unix_now_ms);

    void handle_engine_event(const zuno::audio::EngineEvent& event) override;

    // Each effective once.
    bool set_engine_link(const std::shared_ptr<zuno::audio::EngineHandle>& engine) {
        return engine_link_.set(engine);
    }
    bool set_session_autosave(const std::shared_ptr<session::SessionSaver>& saver) {
        return session_autosave_.set(saver);
    }
    bool set_media_controls(std::shared_ptr<MediaControlsSurface> surface) {
        return media_controls_.fill(std::move(surface));
    }
    bool set_notifications(std::shared_ptr<TrackNotificationSurface> surface) {
        return notifications_.fill(std::move(surface));
    }
    bool set_tray(std::shared_ptr<TraySurface> surface) { return tray_.fill(std::move(surface)); }

    // The play-history tasks not yet awaited, leaving none.
    std::vector<runtime::JoinHandle<void>> take_pending_history();

  private:
    void on_state_changed(const zuno::audio::EngineState& state);
    void on_track_started(std::int64_t track_id);
    void on_track_ended(const zuno::audio::engine_events::TrackEnded& ended);
    void on_error(const zuno::audio::engine_events::Error& error);

    store::EndedPlay ended_play(std::int64_t track_id, std::uint64_t listened_ms,
                                store::PlayReason reason);
    void start_play_record(store::EndedPlay play);
    void start_track_finished(std::shared_ptr<zuno::audio::EngineHandle> engine,
                              store::EndedPlay play, bool went_on, bool autoplay_when_queue_ends);
    void start_failure_skip(std::shared_ptr<zuno::audio::EngineHandle> engine,
                            std::int64_t failed_track_id);
    bool private_session() const;

    ipc::AppHandle app_;
    Links links_;
    UnixClock clock_;
    std::mutex current_play_mutex_;
    std::optional<CurrentPlay> current_play_;
    std::mutex pending_history_mutex_;
    std::vector<runtime::JoinHandle<void>> pending_history_;
    SetOnceWeak<zuno::audio::EngineHandle> engine_link_;
    SetOnceWeak<session::SessionSaver> session_autosave_;
    SetOnceSlot<MediaControlsSurface> media_controls_;
    SetOnceSlot<TrackNotificationSurface> notifications_;
    SetOnceSlot<TraySurface> tray_;
    std::atomic<bool> queue_catch_up_pending_{false};
};

// The shutdown's "history" work: every pending play-history task, awaited in order.
void await_play_history_tasks(EngineReportHandler& handler);

}  // namespace zuno::core::playback
