/*
 * Saves the playback queue and position to the session row, choosing each time between a small
 * position update and a rewrite of the whole row. The choice compares the queue's revision with
 * the one recorded at the last full save, so an unchanged queue costs a position write at most. A
 * background loop saves on a timer or when woken, and the exit flush stops it and saves once more.
 * The last-save lock is held through a whole save, while the queue's mutex is held only for short
 * reads and copies.
 */
#include "zuno/core/session/session_saver.hpp"

#include <future>
#include <limits>
#include <mutex>

#include "session/session_errors.hpp"
#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/session/saved_queue.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::session {
namespace {

// Values above the int64 maximum become that maximum; a plain cast would turn them negative.
std::int64_t saturating_int64(std::uint64_t value) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(value > kMax ? kMax : value);
}

void log_save_failed(const std::string& error) {
    domain::log::warn(kSessionTarget, "Saving the playback session failed", {{"error", error}});
}

// The engine's state as the position rule reads it, its stamp moved onto the saver's clock: the
// engine stamps on the audio component's monotonic origin, the saver may run on another clock.
store::EnginePositionSnapshot position_snapshot(const SessionSaver& saver, std::int64_t now_ms) {
    // The state is read before the clock, so a fresh stamp is not later than the reading it is
    // compared with.
    const auto state = audio::engine_snapshot(saver.links().engine.get());
    const auto audio_now = zuno::audio::monotonic_ms();
    const auto age = audio_now > state.at_monotonic_ms ? audio_now - state.at_monotonic_ms : 0;
    store::EnginePositionSnapshot snapshot;
    snapshot.current_track_id = state.track_id;
    snapshot.position_ms = saturating_int64(state.position_ms);
    snapshot.duration_ms = saturating_int64(state.duration_ms);
    // Only the age crosses between the clocks: stamped at 1200 and read at 1500 on the audio
    // clock, with 50000 on the saver's, the snapshot is taken at 49700.
    snapshot.taken_at_ms = now_ms - saturating_int64(age);
    snapshot.playing = state.status == domain::PlaybackStatus::Playing;
    return snapshot;
}

std::optional<std::int64_t> position_of(SessionSaver& saver, const domain::EntryId& entry,
                                        std::int64_t track_id) {
    // One reading serves both the snapshot and the position rule, so the time between them is
    // exactly the snapshot's age.
    const auto now_ms = saver.clock_ms();
    return store::current_position_ms(position_snapshot(saver, now_ms), saver.last_save().guard,
                                      entry.to_string(), track_id, now_ms);
}

std::uint64_t queue_revision(queue::PlayQueue& queue) {
    const std::lock_guard lock(queue.mutex);
    return queue.model.revision;
}

// Steps 4 to 9: the current entry and position only.
void save_position(SessionSaver& saver, std::uint64_t revision) {
    auto& queue = *saver.links().queue;
    std::optional<std::pair<domain::EntryId, std::int64_t>> current;
    {
        // Ids are copied out so that the mutex is free during the engine query and the store
        // write.
        const std::lock_guard lock(queue.mutex);
        const auto& model = queue.model;
        // An index past the end counts as no current entry.
        if (model.current && *model.current < model.entries.size()) {
            const auto& entry = model.entries[*model.current];
            current.emplace(entry.entry_id, entry.track_id);
        }
    }
    if (!current) {
        return;
    }
    const auto position = position_of(saver, current->first, current->second);
    if (queue_revision(queue) != revision) {
        return;  // the queue moved meanwhile: the next save writes it whole
    }
    if (!position) {
        return;
    }
    auto& last = saver.last_save();
    const EntryPosition mark{current->first, *position};
    // With the same entry and position as last stored, as when playback is paused, the row is left
    // alone.
    if (last.mark == SessionMark(mark)) {
        return;
    }
    auto saved = store::save_session_position(saver.links().store, mark.entry.to_string(),
                                              mark.position_ms, saver.updated_at());
    if (!saved) {
        log_save_failed(store::store_error_to_app_error(std::move(saved.error())).display());
        return;
    }
    // Reached only after a successful write; a failed one keeps the old mark, so the next save
    // tries again.
    last.mark = mark;
}

std::expected<EncodedSession, domain::AppError> encode_off_the_caller(
    SessionSaver& saver, SessionQueueSnapshot snapshot) {
    auto* runtime = saver.links().runtime;
    if (runtime == nullptr) {
        return encode_saved_queue(std::move(snapshot));
    }
    auto task = runtime->spawn_blocking([snapshot = std::move(snapshot)]() mutable {
        return encode_saved_queue(std::move(snapshot));
    });
    try {
        // Blocks until the pool has encoded the snapshot, so the caller still waits, with the
        // last-save lock held.
        return task.join();
    } catch (const std::future_error&) {
        // The pool dropped the task (it is shutting down): no result.
        return std::unexpected(saved_queue_error(kQueueNotEncoded));
    }
}

// Steps 10 to 18: the whole row, or its delete for an empty queue.
void save_full(SessionSaver& saver) {
    auto& queue = *saver.links().queue;
    SessionQueueSnapshot snapshot;
    std::uint64_t revision = 0;
    std::optional<std::size_t> current_index;
    {
        // The revision is copied under the same lock as the entries, so it names exactly the queue
        // that gets encoded.
        const std::lock_guard lock(queue.mutex);
        const auto& model = queue.model;
        revision = model.revision;
        snapshot.entries = model.entries;
        current_index = model.current;
        snapshot.original_order = model.original_order;
        snapshot.is_shuffle = model.is_shuffle;
        snapshot.repeat_mode = model.repeat_mode;
        snapshot.shuffle_mode = model.shuffle_mode;
    }
    auto& last = saver.last_save();
    if (snapshot.entries.empty()) {
        auto deleted = store::delete_playback_session(saver.links().store);
        if (!deleted) {
            log_save_failed(store::store_error_to_app_error(std::move(deleted.error())).display());
            return;
        }
        last.mark = NothingKnown{};
        // Recording the revision sends later saves of the still empty queue to save_position,
        // which finds no current entry and writes nothing.
        last.revision = revision;
        return;
    }
    std::optional<std::pair<domain::EntryId, std::int64_t>> current;
    if (current_index && *current_index < snapshot.entries.size()) {
        const auto& entry = snapshot.entries[*current_index];
        current.emplace(entry.entry_id, entry.track_id);
    }
    std::optional<std::int64_t> position;
    // Entry and position are taken before the snapshot is moved into the encoder, which leaves its
    // entries unusable here.
    if (current) {
        position = position_of(saver, current->first, current->second);
    }
    auto encoded = encode_off_the_caller(saver, std::move(snapshot));
    if (!encoded) {
        log_save_failed(encoded.error().display());
        return;
    }
    // Without a position, the last stored one is kept if it belongs to the same entry, or if
    // neither then nor now had an entry. With a mark of entry A at 42000, A keeps 42000, while a
    // switch to B stores 0.
    std::int64_t stored = 0;
    if (position) {
        stored = *position;
    } else if (const auto* named = std::get_if<EntryPosition>(&last.mark);
               named && current && named->entry == current->first) {
        stored = named->position_ms;
    } else if (const auto* alone = std::get_if<PositionOnly>(&last.mark); alone && !current) {
        stored = alone->position_ms;
    }
    store::SessionWrite row;
    row.queue_json = std::move(encoded->queue_json);
    if (current) {
        row.current_entry = current->first.to_string();
    }
    row.position_ms = stored;
    row.shuffle_json = std::move(encoded->shuffle_json);
    row.repeat = std::move(encoded->repeat);
    row.updated_at = saver.updated_at();
    auto written = store::write_playback_session(saver.links().store, row);
    if (!written) {
        log_save_failed(store::store_error_to_app_error(std::move(written.error())).display());
        return;
    }
    if (current) {
        last.mark = EntryPosition{current->first, stored};
    } else {
        last.mark = PositionOnly{stored};
    }
    // This is the copied revision, not the queue's present one: if the queue went from 7 to 8
    // during encoding, 7 is recorded and the next save is full again.
    last.revision = revision;
}

}  // namespace

SessionSaver::SessionSaver(Links links, const RestoredSession& restored,
                           std::shared_ptr<const runtime::Clock> clock, WallClock wall_clock)
    : links_(std::move(links))
    , clock_(std::move(clock))
    , wall_clock_(std::move(wall_clock))
    , stop_signal_(*clock_) {
    // Taking over the queue's revision marks the restored queue as already stored, so the first
    // save writes only the position unless the queue changes.
    if (!restored.needs_full_save && links_.queue) {
        last_save_.revision = queue_revision(*links_.queue);
    }
    if (restored.current_entry) {
        last_save_.mark = EntryPosition{*restored.current_entry, restored.position_ms};
        if (restored.position_ms > 0) {
            // The guard's deadline is on the saver's clock, the same one position_of passes to the
            // position rule. A restored position of 0 sets no guard.
            last_save_.guard.entry = restored.current_entry->to_string();
            last_save_.guard.position_ms = restored.position_ms;
            last_save_.guard.deadline_ms = clock_ms() + kRestoreGuardSpan.count();
        }
    }
}

std::int64_t SessionSaver::clock_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_->now().time_since_epoch())
        .count();
}

std::int64_t SessionSaver::updated_at() const {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(wall_clock_().time_since_epoch())
            .count();
    // A wall clock set before 1970 gives 0 instead of a negative time.
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

void save_playback_session(SessionSaver& saver) {
    // Keeps the autosave loop and the exit flush from saving at once; each reads and updates the
    // same mark and revision.
    const auto held = saver.last_save_lock().lock();
    if (!saver.links().queue) {
        return;
    }
    const auto revision = queue_revision(*saver.links().queue);
    if (saver.last_save().revision == revision) {
        save_position(saver, revision);
    } else {
        save_full(saver);
    }
}

void session_autosave_task(const std::shared_ptr<SessionSaver>& saver) {
    const auto& clock = saver->clock();
    auto next_tick = clock.now();  // the first tick is due at once
    while (!saver->stopped().load()) {
        const auto woke = saver->stop_signal().wait(next_tick);
        // A stop seen after waking ends the loop without a save, because flush_session_on_exit
        // does the last one itself.
        if (saver->stopped().load()) {
            return;
        }
        // A wake-up by notification leaves the tick where it was: with a tick due at 100 and a
        // wake at 40, saves run at 40 and again at 100.
        if (woke == runtime::WakeResult::TimedOut) {
            // Taken now, however late; the next one a whole interval after it.
            next_tick = clock.now() + kAutosaveInterval;
        }
        save_playback_session(*saver);
    }
}

void spawn_session_autosave(runtime::AsyncRuntime& runtime, std::shared_ptr<SessionSaver> saver) {
    // The task shares ownership of the saver, keeping it alive until the loop ends, and occupies a
    // blocking thread for that long.
    runtime.blocking().post([saver = std::move(saver)] { session_autosave_task(saver); });
}

void flush_session_on_exit(SessionSaver& saver) {
    // The flag is set before the notification; otherwise the woken loop could see it unset, save,
    // and go back to waiting.
    saver.stopped().exchange(true);
    saver.stop_signal().notify_waiters();
    save_playback_session(saver);
}

void wake_session_autosave(SessionSaver& saver) {
    // With the stop flag unset, this makes a waiting loop save early.
    saver.stop_signal().notify_waiters();
}

}  // namespace zuno::core::session
