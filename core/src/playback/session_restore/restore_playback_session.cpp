/*
 * Brings the engine and the queue back to where the last session left them: settings and volume
 * first, then the saved queue, unless resuming is off. The saved row is parsed, reconciled with
 * the track durations in the store and given a playable current entry before the playback lock is
 * taken. That lock and, inside it, the queue mutex then cover the final checks and the swap of the
 * contents. The engine gets the track last, with the playback lock still held.
 */
#include "zuno/core/playback/session_restore/restore_playback_session.hpp"

#include <limits>
#include <mutex>
#include <unordered_set>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/audio/engine_settings.hpp"
#include "zuno/core/playback/start_track_playback.hpp"
#include "zuno/core/queue/engine_repeat.hpp"
#include "zuno/core/session/reconcile_saved_queue.hpp"
#include "zuno/core/session/saved_queue.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/session_rows.hpp"

namespace zuno::core::session {
namespace {

namespace commands = zuno::audio::engine_commands;
using domain::AppError;
using domain::Severity;

// Compares against max - b so that the addition itself cannot wrap: with a at 4294967295 and b at
// 1, a exceeds 4294967294 and the result stays at the maximum.
std::uint32_t saturating_sum(std::uint32_t a, std::uint32_t b) {
    const auto max = std::numeric_limits<std::uint32_t>::max();
    return a > max - b ? max : a + b;
}

// The distinct track ids, in order of first appearance.
std::vector<std::int64_t> distinct_track_ids(const std::vector<queue::QueueEntry>& entries) {
    std::unordered_set<std::int64_t> seen;
    seen.reserve(entries.size());
    std::vector<std::int64_t> ids;
    for (const auto& entry : entries) {
        // insert reports false for an id already seen, so tracks 7, 3, 7 give 7, 3.
        if (seen.insert(entry.track_id).second) {
            ids.push_back(entry.track_id);
        }
    }
    return ids;
}

// The refusals checked under both locks, before anything changes.
std::optional<AppError> refusal_of(const ReconciledQueue& restored) {
    if (restored.entries.size() > queue::kMaxQueueEntries) {
        return AppError("QUEUE_FULL", Severity::Warning, "The queue is full");
    }
    // Entry ids must be unique, since the unshuffled order refers to entries by id alone.
    std::unordered_set<domain::EntryId> ids;
    ids.reserve(restored.entries.size());
    for (const auto& entry : restored.entries) {
        if (!ids.insert(entry.entry_id).second) {
            return AppError("QUEUE_ENTRY_NOT_FOUND", Severity::Warning,
                            "The saved queue repeats an entry");
        }
    }
    if (restored.current_index && *restored.current_index >= restored.entries.size()) {
        return AppError("QUEUE_INDEX_OUT_OF_RANGE", Severity::Warning,
                        "Invalid track position in the queue");
    }
    return std::nullopt;
}

// With shuffle on: the saved unshuffled order reduced to the entries, each once, then the
// entries it lacks in queue order. Absent with shuffle off.
std::optional<std::vector<domain::EntryId>> restored_original_order(
    const ReconciledQueue& restored) {
    if (!restored.is_shuffle) {
        return std::nullopt;
    }
    std::unordered_set<domain::EntryId> in_queue;
    in_queue.reserve(restored.entries.size());
    for (const auto& entry : restored.entries) {
        in_queue.insert(entry.entry_id);
    }
    std::unordered_set<domain::EntryId> placed;
    placed.reserve(restored.entries.size());
    std::vector<domain::EntryId> order;
    order.reserve(restored.entries.size());
    // For entries A, B, C and a saved order C, X, A, C this loop keeps C, A: X is not in the queue
    // and the second C is already placed. The next loop adds B. Without a saved order the result
    // is simply the queue order.
    if (restored.original_order) {
        for (const auto& id : *restored.original_order) {
            if (in_queue.contains(id) && placed.insert(id).second) {
                order.push_back(id);
            }
        }
    }
    for (const auto& entry : restored.entries) {
        if (placed.insert(entry.entry_id).second) {
            order.push_back(entry.entry_id);
        }
    }
    return order;
}

// Starting at the current entry, at most kRestoreCandidates entries, never past the last: the
// first one whose track can be prepared becomes current.
struct Prepared {
    std::optional<zuno::audio::TrackSpec> spec;
    std::uint32_t stepped_over = 0;
};
// Runs before the queue is replaced and may lock the queue mutex through start_track_playback, so
// it must not be called under that mutex. If no candidate can be prepared, spec stays empty while
// the current index and position keep their values.
Prepared prepare_current(ReconciledQueue& restored, const playback::PlaybackContext& context) {
    Prepared out;
    if (!restored.current_index) {
        return out;
    }
    const std::size_t first = *restored.current_index;
    const std::size_t end = std::min(restored.entries.size(), first + kRestoreCandidates);
    for (std::size_t at = first; at < end; ++at) {
        auto spec = playback::start_track_playback(context, restored.entries[at].track_id);
        if (spec) {
            out.spec = std::move(*spec);
            // With entries 3 and 4 failing and 5 prepared, the current index becomes 5,
            // stepped_over is 2 and the position 0, since the saved position belonged to the track
            // of entry 3.
            if (at != first) {
                restored.current_index = at;
                restored.position_ms = 0;
            }
            return out;
        }
        domain::log::debug(kSessionTarget, "Saved track cannot be played; stepping over it",
                           {{"error", spec.error().display()}});
        out.stepped_over = saturating_sum(out.stepped_over, 1);
    }
    return out;
}

// The caller holds queue.mutex. The unshuffled order is built first because it reads
// restored.entries, which the next statement moves away.
void replace_queue_contents(queue::QueueModel& model, ReconciledQueue& restored) {
    model.original_order = restored_original_order(restored);
    model.entries = std::move(restored.entries);
    model.current = restored.current_index;
    model.is_shuffle = restored.is_shuffle;
    model.shuffle_mode = restored.shuffle_mode;
    model.repeat_mode = restored.repeat_mode;
    // library_radio_extend compares this number with the one it read earlier and gives up if the
    // queue has changed.
    ++model.revision;
    model.paused_start.reset();
    model.normalize_next_up();
}

}  // namespace

// An empty RestoredSession means there was nothing to restore and the queue is untouched; an error
// means that a store call failed or the saved queue was refused.
std::expected<RestoredSession, AppError> restore_session(const domain::Settings& settings,
                                                         const store::Store& store,
                                                         const zuno::audio::EngineHandle* engine,
                                                         queue::PlayQueue& queue,
                                                         playback::PlaybackContext& context) {
    auto row = store::load_playback_session(store);
    if (!row) {
        return std::unexpected(store::store_error_to_app_error(std::move(row.error())));
    }
    if (!*row) {
        return RestoredSession{};
    }
    const auto& stored = **row;
    auto saved =
        restore_saved_queue(SavedSessionRow{stored.queue_json, stored.shuffle_json, stored.repeat});
    if (!saved) {
        // A row from another version stays in the store, whereas an unreadable one is deleted
        // below.
        if (saved.error().unsupported_version()) {
            domain::log::warn(kSessionTarget, "Ignoring a saved session from another version",
                              {{"error", saved.error().display()}});
            return RestoredSession{};
        }
        domain::log::warn(kSessionTarget, "Discarding an unreadable saved session",
                          {{"error", saved.error().display()}});
        if (auto deleted = store::delete_playback_session(store); !deleted) {
            return std::unexpected(store::store_error_to_app_error(std::move(deleted.error())));
        }
        return RestoredSession{};
    }
    if (saved->entries.empty()) {
        return RestoredSession{};  // the saved modes are not applied either
    }

    std::optional<domain::EntryId> saved_current;
    if (stored.current_entry) {
        saved_current = domain::EntryId::parse(*stored.current_entry);
    }
    const auto ids = distinct_track_ids(saved->entries);
    auto rows = store::load_track_durations(store, ids);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    auto restored = reconcile_saved_queue(std::move(*saved), saved_current,
                                          std::max<std::int64_t>(0, stored.position_ms),
                                          collect_track_durations(*rows));
    auto prepared = prepare_current(restored, context);

    // The entry id is read now because replacing the queue contents moves restored.entries away.
    RestoredSession session;
    if (restored.current_index && *restored.current_index < restored.entries.size()) {
        session.current_entry = restored.entries[*restored.current_index].entry_id;
    }
    session.position_ms = restored.position_ms;
    // The stored session is out of date once an entry was dropped or stepped over, or when the
    // current entry differs from the saved one, which includes only one of them being present.
    session.needs_full_save =
        restored.dropped > 0 || prepared.stepped_over > 0 || session.current_entry != saved_current;
    const auto dropped = restored.dropped;

    const auto playback_guard = playback::lock_playback_state(context);
    {
        const std::lock_guard lock(queue.mutex);
        // A refusal returns before the model is touched and before this function has sent the
        // engine a command.
        if (auto refused = refusal_of(restored)) {
            return std::unexpected(std::move(*refused));
        }
        replace_queue_contents(queue.model, restored);
    }
    // The flag was worked out while the old queue was still in place, so it is set again from the
    // restored entries. current_entry_source_kind locks queue.mutex itself, which is why the scope
    // above must have ended.
    if (prepared.spec) {
        prepared.spec->auto_gain_flag =
            playback::current_entry_source_kind(queue, prepared.spec->track_id) ==
                    domain::PlaySourceKind::Album
                ? 1
                : 0;
    }
    // Overwrites an earlier notice rather than adding to it: 2 dropped and 1 stepped over leave 3.
    queue.restore_notice.exchange(saturating_sum(dropped, prepared.stepped_over));
    domain::log::info(kSessionTarget, "restored the last playback session",
                      {{"dropped", dropped},
                       {"stepped_over", prepared.stepped_over},
                       {"resumed", prepared.spec.has_value()}});
    if (prepared.spec) {
        const auto& playback = settings.playback;
        // The engine loops a track by itself under repeat one when it joins tracks, so the mode
        // goes out ahead of the Load.
        if (playback.gapless_enabled || playback.fade_enabled) {
            audio::send_to_engine(engine, commands::SetRepeat{queue::repeat_for_engine(queue)});
        }
        audio::send_to_engine(engine, commands::Load{std::move(*prepared.spec)});
        if (playback.resume_on_start == domain::ResumeOnStart::RestorePaused) {
            audio::send_to_engine(engine, commands::Pause{});
        }
        if (session.position_ms != 0) {
            audio::send_to_engine(engine,
                                  commands::Seek{static_cast<std::uint64_t>(session.position_ms)});
        }
    }
    return session;
}

// A failed restore is only logged: outcome.session then stays unset, while the settings and volume
// applied before it remain in force.
RestoreOutcome restore_playback_session(const zuno::audio::EngineHandle* engine,
                                        queue::PlayQueue& queue, const SettingsService& settings,
                                        const store::Store& store,
                                        playback::PlaybackContext& context) {
    {
        const auto current = settings.snapshot();
        audio::apply_playback_settings_to_engine(engine, queue, current->playback);
        audio::apply_audio_settings_to_engine(engine, current->audio);
    }
    RestoreOutcome outcome;
    // Without an engine there is no volume to set, yet a VolumeSaver on the store is still made.
    outcome.volume_saver = engine != nullptr ? volume::restore_saved_volume(store, *engine)
                                             : std::make_shared<volume::VolumeSaver>(store);
    const auto current = settings.snapshot();
    // With resuming off, restore_session is not reached, so even an unreadable saved row stays in
    // the store.
    if (current->playback.resume_on_start == domain::ResumeOnStart::Off) {
        return outcome;
    }
    auto restored = restore_session(*current, store, engine, queue, context);
    if (!restored) {
        domain::log::warn(kSessionTarget, "The last playback session could not be restored",
                          {{"error", restored.error().display()}});
        return outcome;
    }
    outcome.session = *restored;
    return outcome;
}

}  // namespace zuno::core::session
