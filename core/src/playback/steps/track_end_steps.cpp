#include "zuno/core/playback/steps/track_end_steps.hpp"

#include <algorithm>
#include <mutex>
#include <optional>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/queue/queue_edits.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::playback::queue_steps {
namespace {

using playback::PlaybackLinks;

// Whether the failed track still stands where the failure left it, nothing having taken over:
// the engine stopped on it (or on nothing) and the queue's current entry holding it. A mark that
// names it means the automatic advance loaded it paused to obey a stop: the stop holds, and the
// mark is used up here. Sets the attempt limit when the skip is to go on.
bool nothing_took_over(const PlaybackLinks& links, std::int64_t failed_track_id,
                       std::size_t& attempt_limit) {
    const auto engine = audio::engine_snapshot(links.engine.get());
    if (engine.status != domain::PlaybackStatus::Stopped) {
        return false;
    }
    if (engine.track_id && *engine.track_id != failed_track_id) {
        return false;
    }
    const std::lock_guard lock(links.queue->mutex);
    auto& model = links.queue->model;
    if (!model.current || *model.current >= model.entries.size() ||
        model.entries[*model.current].track_id != failed_track_id) {
        return false;
    }
    if (model.paused_start == failed_track_id) {
        model.paused_start.reset();
        return false;
    }
    attempt_limit = std::max<std::size_t>(model.entries.size(), 1);
    return true;
}

// One attempt's move, under the queue mutex: the entry after the current one (the first with
// none), wrapping only under repeat all. The track to start, or nothing to play.
std::optional<std::int64_t> step_past_current(queue::QueueModel& model) {
    const std::size_t n = model.entries.size();
    const bool has_current = model.current && *model.current < n;
    std::size_t next = has_current ? *model.current + 1 : 0;
    if (next >= n) {
        if (model.repeat_mode != domain::RepeatMode::All) {
            return std::nullopt;
        }
        next = 0;
        // The failed track, last before the wrap, does not come first again.
        if (model.is_shuffle && n > 1) {
            model.reshuffle_on_wrap();
        }
    }
    model.select_entry(next);
    return model.entries[next].track_id;
}

}  // namespace

bool track_finished_queue_step(const ipc::AppHandle& app, const PlaybackLinks& links,
                               bool engine_went_on, bool autoplay_when_queue_ends) {
    if (engine_went_on) {
        return false;  // the queue follows at the next track-started report
    }
    const bool queue_ended = play_next(app, links, true);
    return queue_ended && autoplay_when_queue_ends;
}

void advance_after_track_end(const ipc::AppHandle& app, const PlaybackLinks& links,
                             std::int64_t failed_track_id, const runtime::Clock& clock,
                             std::chrono::steady_clock::duration wait) {
    clock.sleep_for(wait);
    auto guard = playback::lock_playback_state(*links.context);
    std::size_t attempt_limit = 1;
    if (!nothing_took_over(links, failed_track_id, attempt_limit)) {
        return;
    }
    std::optional<domain::AppError> failure;
    for (std::size_t attempt = 0; attempt < attempt_limit; ++attempt) {
        std::optional<std::int64_t> track;
        {
            const std::lock_guard lock(links.queue->mutex);
            auto& model = links.queue->model;
            if (model.entries.empty()) {
                failure = queue_empty_error();
                break;
            }
            track = step_past_current(model);
        }
        if (!track) {
            break;  // the end of the queue: playback stays stopped
        }
        auto started = start_entry_playback(links, *track);
        if (started) {
            break;
        }
        domain::log::warn(kQueueLogTarget, "Skipping a queue entry that cannot be played",
                          {{"error", started.error().message()}, {"track_id", *track}});
    }
    if (failure) {
        domain::log::error(kQueueLogTarget, "Queue skip failed", {{"error", failure->message()}});
    }
    ipc::events::emit_queue_changed(app, queue::locked_queue_snapshot(*links.queue));
}

}  // namespace zuno::core::playback::queue_steps
