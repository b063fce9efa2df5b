/*
 * Reacts to the audio engine's reports: it passes them on as IPC events and to the media controls,
 * tray and notifications, keeps the record of the current play, and moves the queue on after a
 * track ends or fails. on_track_started stores the record, on_state_changed may restamp it, and
 * ended_play consumes it to build the history entry. Store writes and queue steps go to the
 * runtime's blocking threads, or run inline when there is no runtime. The queue's mutex and
 * current_play_mutex_ are taken one after the other here, never nested.
 */
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "zuno/core/ipc/events/emit_event.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/library_radio_extend.hpp"
#include "zuno/core/playback/steps/next_track_feed.hpp"
#include "zuno/core/playback/steps/track_end_steps.hpp"
#include "zuno/core/queue/queue_catch_up.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::playback {
namespace {

namespace engine_events = zuno::audio::engine_events;
using zuno::audio::EndReason;

// Failures of the output device, not of the track: they neither count nor skip.
bool is_output_error(std::string_view code) {
    return code == "AUDIO_CONFIG_FAILED" || code == "AUDIO_DEVICE_NOT_FOUND" ||
           code == "AUDIO_STREAM_INIT_FAILED" || code == "AUDIO_STREAM_START_FAILED";
}

// Subtracts in unsigned arithmetic, where wrapping is defined, and stops at the lowest int64
// value. room is the distance from that minimum up to now: for now = 5 it is 2^63 + 5, so a span
// of 8 gives -3, while a span of 2^63 + 5 or more gives the minimum.
std::int64_t minus_saturating(std::int64_t now, std::uint64_t span) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const auto room = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(kMin);
    return span >= room ? kMin : static_cast<std::int64_t>(static_cast<std::uint64_t>(now) - span);
}

// The queue's current entry's source when that entry holds the track.
std::shared_ptr<const domain::PlaySource> current_source(queue::PlayQueue& queue,
                                                         std::int64_t track_id) {
    // Takes the queue's mutex itself, so the caller must not hold it.
    const std::lock_guard lock(queue.mutex);
    const auto& model = queue.model;
    if (model.current && *model.current < model.entries.size() &&
        model.entries[*model.current].track_id == track_id) {
        return model.entries[*model.current].source;
    }
    return nullptr;
}

}  // namespace

// Finished counts only under repeat One; with another repeat mode it gives false, and Advanced
// gives true whatever the mode.
bool engine_went_on(EndReason reason, const zuno::audio::EngineState& engine) {
    return reason == EndReason::Advanced ||
           (reason == EndReason::Finished && engine.repeat == domain::RepeatMode::One);
}

std::int64_t unix_now_ms() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::int64_t>(ms);
}

EngineReportHandler::EngineReportHandler(ipc::AppHandle app, Links links, UnixClock clock)
    : app_(std::move(app)), links_(std::move(links)), clock_(std::move(clock)) {
    // With this fallback, start_failure_skip can dereference the clock without a check.
    if (!links_.skip_clock) {
        links_.skip_clock = std::make_shared<runtime::SteadyClock>();
    }
}

void EngineReportHandler::handle_engine_event(const zuno::audio::EngineEvent& event) {
    // The visitor picks a branch by the report's type at compile time; a type without a branch is
    // ignored silently.
    std::visit(
        [this](const auto& report) {
            using Report = std::decay_t<decltype(report)>;
            if constexpr (std::is_same_v<Report, engine_events::StateChanged>) {
                on_state_changed(report.state);
            } else if constexpr (std::is_same_v<Report, engine_events::TrackStarted>) {
                on_track_started(report.spec.track_id);
            } else if constexpr (std::is_same_v<Report, engine_events::TrackEnded>) {
                on_track_ended(report);
            } else if constexpr (std::is_same_v<Report, engine_events::Error>) {
                on_error(report);
            } else if constexpr (std::is_same_v<Report, engine_events::DevicesChanged>) {
                ipc::events::AudioDevicesChanged payload;
                payload.devices.reserve(report.devices.size());
                for (const auto& device : report.devices) {
                    payload.devices.push_back(
                        audio::AudioDeviceDto{device.name, device.is_default != 0});
                }
                ipc::events::emit_event(app_, std::move(payload));
            }
        },
        event);
}

// Reads the setting afresh at each call, and gives false when no settings service is linked.
bool EngineReportHandler::private_session() const {
    return links_.settings && links_.settings->snapshot()->playback.private_session;
}

void EngineReportHandler::on_state_changed(const zuno::audio::EngineState& state) {
    if (auto controls = media_controls_.get()) {
        controls->report_state(state);
    }
    if (auto tray = tray_.get()) {
        tray->report_state(state);
    }
    if (state.status == domain::PlaybackStatus::Playing) {
        std::optional<std::int64_t> resumed;
        {
            const std::lock_guard lock(current_play_mutex_);
            // The exchange clears the flag, so only the first Playing report restamps. A held
            // track stamped at 1000 that first plays at 61000 is recorded from 61000, and a later
            // pause and resume leaves that time alone.
            if (current_play_ && std::exchange(current_play_->restamp_on_play, false)) {
                current_play_->started_at_ms = clock_();
                current_play_->is_private = private_session();
                resumed = current_play_->track_id;
            }
        }
        if (resumed && links_.queue) {
            // The track the queue held back plays now: it no longer obeys the stop, so a
            // failure of it from here on is skipped like any other.
            const std::lock_guard lock(links_.queue->mutex);
            // Compared again under the queue's lock, since the queue may by now hold back a
            // different track, whose mark must stay.
            if (links_.queue->model.paused_start == resumed) {
                links_.queue->model.paused_start.reset();
            }
        }
    } else if (auto saver = session_autosave_.lock()) {
        // Reached for any status other than Playing, so a pause or a stop wakes the autosave.
        session::wake_session_autosave(*saver);
    }
    ipc::events::emit_event(app_, ipc::events::AudioStateChanged{audio::engine_state_dto(state)});
}

void EngineReportHandler::on_track_started(std::int64_t track_id) {
    ipc::events::emit_event(app_, ipc::events::AudioTrackStarted{track_id});
    if (auto controls = media_controls_.get()) {
        controls->describe_track(track_id);
    }
    if (auto notifications = notifications_.get()) {
        if (links_.settings && links_.settings->snapshot()->general.notify_on_track_change) {
            notifications->notify_track(track_id);
        }
    }
    if (auto tray = tray_.get()) {
        tray->show_track(track_id);
    }
    auto engine = engine_link_.lock();
    // Returning here leaves the previous play's record in place; ended_play compares track ids
    // before it uses one.
    if (!engine || !links_.queue) {
        return;
    }
    auto& queue = *links_.queue;
    // on_track_ended sets this flag when the engine advances by itself. The exchange consumes it,
    // so the queue catches up once per advance and not on starts that came about otherwise.
    if (queue_catch_up_pending_.exchange(false)) {
        const auto caught_up = queue::queue_catch_up(queue, track_id);
        if (caught_up.queue_changed) {
            queue::QueueState snapshot;
            {
                const std::lock_guard lock(queue.mutex);
                // The snapshot is taken under the lock but emitted after it is released, so the
                // event is not sent with the queue locked.
                snapshot = queue.model.queue_snapshot();
            }
            ipc::events::emit_queue_changed(app_, std::move(snapshot));
        }
        if (caught_up.stop) {
            zuno::audio::send_engine_command(*engine, zuno::audio::engine_commands::Pause{});
        }
    }
    CurrentPlay play;
    play.track_id = track_id;
    // Looked up after the catch-up, which may have changed the queue; the source stays null if the
    // current entry holds another track.
    play.source = current_source(queue, track_id);
    play.started_at_ms = clock_();
    play.is_private = private_session();
    {
        const std::lock_guard lock(queue.mutex);
        // A track the queue holds back at its start has not been heard yet, so its start time is
        // set again when it first plays.
        play.restamp_on_play = queue.model.paused_start == track_id;
    }
    {
        const std::lock_guard lock(current_play_mutex_);
        current_play_ = std::move(play);
    }
    if (links_.playback) {
        playback::queue_steps::schedule_next_track_preload(
            playback::PlaybackLinks{engine, links_.queue, links_.playback});
    }
}

store::EndedPlay EngineReportHandler::ended_play(std::int64_t track_id, std::uint64_t listened_ms,
                                                 store::PlayReason reason) {
    std::optional<CurrentPlay> record;
    {
        const std::lock_guard lock(current_play_mutex_);
        // The record is taken out whether or not it matches, so it can serve one ended play at
        // most.
        record = std::exchange(current_play_, std::nullopt);
    }
    store::EndedPlay play;
    play.track_id = track_id;
    play.heard_ms = listened_ms;
    play.reason = reason;
    if (record && record->track_id == track_id) {
        if (record->source) {
            play.source = *record->source;
        }
        play.started_at = record->started_at_ms;
        play.is_private = record->is_private;
    } else {
        // With no matching record the start is estimated from the listening time: a clock of
        // 100000 and 30000 ms heard give 70000. Time spent paused is not known here.
        play.started_at = minus_saturating(clock_(), listened_ms);
    }
    // Private at either end is enough: switching the private session off before the track ends
    // does not make the play public.
    play.is_private = play.is_private || private_session();
    return play;
}

void EngineReportHandler::on_track_ended(const engine_events::TrackEnded& ended) {
    const auto track_id = ended.spec.track_id;
    store::PlayReason reason = store::PlayReason::Ended;
    switch (ended.reason) {
        case EndReason::Finished:
        case EndReason::Advanced:
            reason = store::PlayReason::Ended;
            break;
        case EndReason::Replaced:
            reason = store::PlayReason::Replaced;
            break;
        case EndReason::Stopped:
            reason = store::PlayReason::Stopped;
            break;
        case EndReason::Failed: {
            // The failure report has done what is needed; the record goes with the track.
            const std::lock_guard lock(current_play_mutex_);
            current_play_.reset();
            return;
        }
    }
    auto play = ended_play(track_id, ended.listened_ms, reason);
    // A replaced or stopped track is only written to the history; the queue moves on only after a
    // track that ended by itself.
    if (reason != store::PlayReason::Ended) {
        start_play_record(std::move(play));
        return;
    }
    auto engine = engine_link_.lock();
    if (!engine) {
        return;  // nothing is recorded without the engine link
    }
    // A track that got this far shows that playback works, so the count of failures in a row
    // starts over.
    if (ended.position_ms >= kStreakResetPositionMs && links_.playback) {
        links_.playback->unplayable_streak.store(0);
    }
    if (ended.reason == EndReason::Advanced) {
        // Set before the next TrackStarted is handled, where the flag is consumed.
        queue_catch_up_pending_.store(true);
    }
    // Read on this thread, the snapshot holds the mode the engine has just acted on.
    const bool went_on = engine_went_on(ended.reason, zuno::audio::engine_state_snapshot(*engine));
    const bool autoplay =
        links_.settings && links_.settings->snapshot()->playback.autoplay_when_queue_ends;
    start_track_finished(std::move(engine), std::move(play), went_on, autoplay);
}

void EngineReportHandler::on_error(const engine_events::Error& error) {
    ipc::events::emit_audio_error(app_, error.track_id, error.code);
    if (is_output_error(error.code) || !links_.playback) {
        return;
    }
    // fetch_add returns the old count, hence the + 1. The failure that reaches the limit resets
    // the counter and is not skipped, which ends the chain of skips; the next failure counts as 1.
    const auto streak = links_.playback->unplayable_streak.fetch_add(1) + 1;
    if (streak >= kUnplayableStreakLimit) {
        links_.playback->unplayable_streak.store(0);
        domain::log::warn(kEngineLinkTarget,
                          "Several tracks in a row could not be played; stopping");
        ipc::events::emit_audio_error(app_, std::nullopt, "AUDIO_UNPLAYABLE_STREAK");
        return;
    }
    auto engine = engine_link_.lock();
    if (!engine || !error.track_id) {
        return;
    }
    start_failure_skip(std::move(engine), *error.track_id);
}

void EngineReportHandler::start_play_record(store::EndedPlay play) {
    if (!links_.store) {
        return;
    }
    auto* runtime = links_.playback ? links_.playback->runtime : nullptr;
    // Without a runtime the write happens on the calling thread, and there is no handle to keep.
    if (runtime == nullptr) {
        store::record_play_event(*links_.store, play);
        return;
    }
    auto task = runtime->spawn_blocking(
        [store = links_.store, play = std::move(play)] { store::record_play_event(*store, play); });
    const std::lock_guard lock(pending_history_mutex_);
    // A zero wait only polls. Finished handles are removed at each new record, so the list does
    // not grow with every track played.
    std::erase_if(pending_history_, [](runtime::JoinHandle<void>& handle) {
        try {
            return handle.join_for(std::chrono::milliseconds(0)).has_value();
        } catch (...) {
            return true;  // it ended by a throw: finished all the same
        }
    });
    pending_history_.push_back(std::move(task));
}

void EngineReportHandler::start_track_finished(std::shared_ptr<zuno::audio::EngineHandle> engine,
                                               store::EndedPlay play, bool went_on,
                                               bool autoplay_when_queue_ends) {
    // The body captures what it needs by value and not this, so it may still run after the handler
    // is gone.
    auto body = [app = app_, store = links_.store,
                 links = playback::PlaybackLinks{std::move(engine), links_.queue, links_.playback},
                 play = std::move(play), went_on, autoplay_when_queue_ends] {
        // The play is recorded before the queue moves.
        if (store) {
            store::record_play_event(*store, play);
        }
        if (!links.queue || !links.context) {
            return;
        }
        // The radio extension runs only if this step returns true and a catalog is linked.
        if (!playback::queue_steps::track_finished_queue_step(app, links, went_on,
                                                              autoplay_when_queue_ends)) {
            return;
        }
        if (links.context->catalog) {
            playback::queue_steps::library_radio_extend(
                app, links, radio::store_radio_chooser(*links.context->catalog));
        }
    };
    auto* runtime = links_.playback ? links_.playback->runtime : nullptr;
    if (runtime == nullptr) {
        body();
        return;
    }
    runtime->blocking().post(std::move(body));
}

// links_.playback must not be null, as it is dereferenced below; on_error checks it before
// calling.
void EngineReportHandler::start_failure_skip(std::shared_ptr<zuno::audio::EngineHandle> engine,
                                             std::int64_t failed_track_id) {
    if (!links_.queue) {
        return;
    }
    auto body = [app = app_,
                 links = playback::PlaybackLinks{std::move(engine), links_.queue, links_.playback},
                 clock = links_.skip_clock, failed_track_id] {
        playback::queue_steps::advance_after_track_end(app, links, failed_track_id, *clock);
    };
    auto* runtime = links_.playback->runtime;
    if (runtime == nullptr) {
        body();
        return;
    }
    runtime->blocking().post(std::move(body));
}

std::vector<runtime::JoinHandle<void>> EngineReportHandler::take_pending_history() {
    const std::lock_guard lock(pending_history_mutex_);
    // Leaves an empty list behind, so the caller can join the tasks without holding the mutex that
    // start_play_record needs.
    return std::exchange(pending_history_, {});
}

// Blocks until the tasks taken here have ended; a record started after the list was taken is not
// waited for.
void await_play_history_tasks(EngineReportHandler& handler) {
    for (auto& task : handler.take_pending_history()) {
        try {
            task.join();
        } catch (...) {
            // A task that ended by a throw or was dropped is let go without a word.
        }
    }
}

}  // namespace zuno::core::playback
