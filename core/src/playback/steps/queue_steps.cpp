/*
 * Moves the queue to another entry and gets the engine to play it, for a new queue, a step
 * forward, a step back or the automatic advance. A step runs under the playback lock; within it,
 * the entry is chosen and made current under the queue mutex. That mutex is released before the
 * engine is addressed, because preparing a track may lock it again. The queue state is then
 * published, even if the chosen track could not be started.
 */
#include "zuno/core/playback/steps/queue_steps.hpp"

#include <algorithm>
#include <mutex>
#include <optional>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/start_track_playback.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::playback::queue_steps {
namespace {

namespace commands = zuno::audio::engine_commands;
using domain::AppError;
using domain::RepeatMode;
using playback::PlaybackLinks;

// A restart goes back to the start only after this much of the track has played.
constexpr std::uint64_t kRestartAfterMs = 3000;

void emit_snapshot(const ipc::AppHandle& app, queue::PlayQueue& queue) {
    queue::QueueState snapshot;
    {
        const std::lock_guard lock(queue.mutex);
        snapshot = queue.model.queue_snapshot();
    }
    ipc::events::emit_queue_changed(app, std::move(snapshot));
}

// Sends no Load: the track already in the engine goes back to 0, and Resume lifts a pause.
void restart_current(const PlaybackLinks& links) {
    audio::send_to_engine(links.engine.get(), commands::Seek{0});
    audio::send_to_engine(links.engine.get(), commands::Resume{});
}

std::optional<std::size_t> current_index(const queue::QueueModel& model) {
    if (model.current && *model.current < model.entries.size()) {
        return model.current;
    }
    return std::nullopt;
}

// Restart and Nothing leave the current entry alone; for the two Play actions it has already been
// moved when the decision is returned.
enum class Action { Play, PlayPaused, Restart, Nothing };

struct Decision {
    Action action = Action::Nothing;
    std::int64_t track_id = 0;  // for Play and PlayPaused
    // True only when an automatic advance runs off the last entry, not when a stop flag halts it.
    bool queue_ended = false;
};

// index must be below the entry count. The entry becomes current before its track is known to
// play, which lets a further attempt go on from the failed one.
Decision play_at(queue::QueueModel& model, std::size_t index) {
    model.select_entry(index);
    return {Action::Play, model.entries[index].track_id};
}

Decision play_paused_at(queue::QueueModel& model, std::size_t index) {
    const auto track = model.entries[index].track_id;
    model.select_entry(index, track);
    return {Action::PlayPaused, track};
}

// Under shuffle this may change which entry sits at index 0, so callers select the entry after it.
void wrap_to_start(queue::QueueModel& model) {
    if (model.is_shuffle) {
        model.reshuffle_on_wrap();
    }
}

// Disarming a stop flag and setting its fired flag leave the revision alone.
void fire_stop_after_track(queue::QueueModel& model) {
    model.stop_after_track = false;
    model.stop_after_track_fired = true;
}

// Repeat mode and stop flags play no part in a requested step. Of three entries, index 0 leads to
// 1 and index 2 wraps to 0. The queue must not be empty.
Decision decide_on_request(queue::QueueModel& model) {
    const std::size_t n = model.entries.size();
    const auto c = current_index(model);
    if (!c) {
        return play_at(model, 0);
    }
    if (*c + 1 < n) {
        return play_at(model, *c + 1);
    }
    if (n == 1) {
        return {Action::Restart};
    }
    wrap_to_start(model);
    return play_at(model, 0);
}

// With a current entry, the order of the checks is the priority: stop after track, then stop at
// queue end, then the repeat mode. The queue must not be empty.
Decision decide_automatic(queue::QueueModel& model) {
    const std::size_t n = model.entries.size();
    const auto c = current_index(model);
    const RepeatMode repeat = model.repeat_mode;
    if (!c) {
        if (model.stop_after_track) {
            fire_stop_after_track(model);
            return play_paused_at(model, 0);
        }
        if (repeat == RepeatMode::One) {
            return {Action::Restart};
        }
        return play_at(model, 0);
    }
    const bool at_last = *c + 1 >= n;
    if (model.stop_after_track) {
        fire_stop_after_track(model);
        if (!at_last) {
            return play_paused_at(model, *c + 1);
        }
        if (n == 1 || repeat != RepeatMode::All) {
            return {Action::Nothing};
        }
        wrap_to_start(model);
        return play_paused_at(model, 0);
    }
    // Under repeat one the track starts again instead of ending the queue, so the flag stays
    // armed.
    if (at_last && model.stop_at_queue_end && repeat != RepeatMode::One) {
        model.stop_at_queue_end = false;
        model.stop_at_queue_end_fired = true;
        return {Action::Nothing};
    }
    if (repeat == RepeatMode::One) {
        return {Action::Restart};
    }
    if (!at_last) {
        return play_at(model, *c + 1);
    }
    if (repeat == RepeatMode::All) {
        if (n == 1) {
            return {Action::Restart};
        }
        wrap_to_start(model);
        return play_at(model, 0);
    }
    return {Action::Nothing, 0, true};
}

}  // namespace

AppError queue_empty_error() {
    return AppError("QUEUE_EMPTY", domain::Severity::Warning, "The queue is empty");
}

std::expected<void, AppError> start_entry_playback(const PlaybackLinks& links,
                                                   std::int64_t track_id) {
    auto spec = playback::start_track_playback(*links.context, track_id);
    if (!spec) {
        return std::unexpected(std::move(spec.error()));
    }
    return audio::send_load(links.engine.get(), std::move(*spec));
}

// A refused replacement returns without an event. A track that fails to start leaves the new queue
// in place and published, and its error goes to the caller; no other entry is tried.
std::expected<void, AppError> play_queue_from(const ipc::AppHandle& app, const PlaybackLinks& links,
                                              std::span<const std::int64_t> track_ids,
                                              std::size_t start_index, domain::PlaySource source) {
    auto guard = playback::lock_playback_state(*links.context);
    links.context->unplayable_streak.exchange(0);
    auto replaced = queue::replace_queue(*links.queue, track_ids, start_index, std::move(source));
    if (!replaced) {
        return std::unexpected(std::move(replaced.error()));
    }
    // The engine loops a track itself under repeat one whenever it joins tracks, gapless or
    // crossfading: it must hear the new queue's mode in both cases.
    audio::send_repeat_when_joining(links.engine.get(), *links.queue);
    auto started = start_entry_playback(links, replaced->current_track_id);
    emit_snapshot(app, *links.queue);
    return started;
}

bool play_next(const ipc::AppHandle& app, const PlaybackLinks& links, bool automatic) {
    auto guard = playback::lock_playback_state(*links.context);
    return play_entry_skipping_unplayable(app, links, automatic);
}

// The caller holds the playback lock, as play_next and library_radio_extend do. Returns true if
// the queue ran out.
bool play_entry_skipping_unplayable(const ipc::AppHandle& app, const PlaybackLinks& links,
                                    bool automatic) {
    // Only a requested step clears the streak here; an automatic one leaves it as it is.
    if (!automatic) {
        links.context->unplayable_streak.exchange(0);
    }
    std::size_t attempts = 1;
    {
        const std::lock_guard lock(links.queue->mutex);
        // One attempt per entry bounds the loop: under repeat all with three unplayable entries it
        // stops after three instead of circling on. An empty queue still gets one pass, which logs
        // the error.
        attempts = std::max<std::size_t>(links.queue->model.entries.size(), 1);
    }
    bool queue_ended = false;
    for (std::size_t attempt = 0; attempt < attempts; ++attempt) {
        Decision decision;
        {
            const std::lock_guard lock(links.queue->mutex);
            auto& model = links.queue->model;
            if (model.entries.empty()) {
                domain::log::error(kQueueLogTarget, "Queue advance failed",
                                   {{"error", queue_empty_error().message()}});
                break;
            }
            decision = automatic ? decide_automatic(model) : decide_on_request(model);
        }
        if (decision.action == Action::Play) {
            auto started = start_entry_playback(links, decision.track_id);
            if (started) {
                break;
            }
            domain::log::warn(
                kQueueLogTarget, "Skipping a queue entry that cannot be played",
                {{"track_id", decision.track_id}, {"error", started.error().message()}});
            // The failed entry is now current, so the next decision starts there. With three
            // entries, repeat off and a move from index 1 to an unplayable index 2, the second
            // pass finds the end and the result is true.
            continue;
        }
        // A paused stop is not passed on to a later entry: if this track fails, a warning is
        // logged and it stays current.
        if (decision.action == Action::PlayPaused) {
            auto started = start_entry_playback(links, decision.track_id);
            if (started) {
                audio::send_to_engine(links.engine.get(), commands::Pause{});
            } else {
                domain::log::warn(
                    kQueueLogTarget, "The track playback stopped on cannot be played",
                    {{"track_id", decision.track_id}, {"error", started.error().message()}});
            }
            break;
        }
        if (decision.action == Action::Restart) {
            restart_current(links);
        }
        queue_ended = decision.queue_ended;
        break;
    }
    emit_snapshot(app, *links.queue);
    return queue_ended;
}

std::expected<void, AppError> play_previous(const ipc::AppHandle& app, const PlaybackLinks& links) {
    auto guard = playback::lock_playback_state(*links.context);
    links.context->unplayable_streak.exchange(0);
    const auto position = audio::engine_snapshot(links.engine.get()).position_ms;
    Decision decision;
    {
        const std::lock_guard lock(links.queue->mutex);
        auto& model = links.queue->model;
        const std::size_t n = model.entries.size();
        if (n == 0) {
            return std::unexpected(queue_empty_error());
        }
        const auto c = current_index(model);
        if (!c) {
            decision = play_at(model, 0);
        } else if (position > kRestartAfterMs) {
            // At exactly 3000 ms the step still goes back; from 3001 the track restarts.
            decision = {Action::Restart};
        } else if (*c > 0) {
            decision = play_at(model, *c - 1);
        } else if (n == 1 || model.repeat_mode != RepeatMode::All) {
            decision = {Action::Restart};
        } else {
            // Wrapping backwards keeps a shuffled order as it is, unlike the forward wrap.
            decision = play_at(model, n - 1);
        }
    }
    std::expected<void, AppError> result;
    // The branches above yield only Play or Restart, so the other case always has a track id to
    // start.
    if (decision.action == Action::Restart) {
        restart_current(links);
    } else {
        result = start_entry_playback(links, decision.track_id);
    }
    emit_snapshot(app, *links.queue);
    return result;
}

}  // namespace zuno::core::playback::queue_steps
