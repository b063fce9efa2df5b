#include "zuno/core/playback/steps/next_track_feed.hpp"

#include <mutex>
#include <optional>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/start_track_playback.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::playback::queue_steps {
namespace {

using domain::RepeatMode;
using playback::PlaybackLinks;

std::optional<std::int64_t> current_track_of(const queue::QueueModel& model) {
    if (model.current && *model.current < model.entries.size()) {
        return model.entries[*model.current].track_id;
    }
    return std::nullopt;
}

// The entry whose track follows the current one without a step of the user's.
std::optional<std::int64_t> following_track_of(const queue::QueueModel& model) {
    const std::size_t n = model.entries.size();
    if (n < 2 || model.repeat_mode == RepeatMode::One || model.stop_after_track) {
        return std::nullopt;
    }
    if (!model.current || *model.current >= n) {
        return std::nullopt;
    }
    const std::size_t c = *model.current;
    if (c + 1 < n) {
        return model.entries[c + 1].track_id;
    }
    if (model.stop_at_queue_end) {
        return std::nullopt;
    }
    if (model.repeat_mode == RepeatMode::All && !model.is_shuffle) {
        return model.entries[0].track_id;
    }
    return std::nullopt;
}

// Both album titles set and equal, and the album artists both absent or both equal.
bool continues_album(const PlaybackLinks& links, std::int64_t following) {
    std::optional<std::int64_t> current;
    {
        const std::lock_guard lock(links.queue->mutex);
        current = current_track_of(links.queue->model);
    }
    if (!current) {
        return false;
    }
    const auto& catalog = *links.context->catalog;
    const auto a = catalog::find_track_by_id(catalog, *current);
    const auto b = catalog::find_track_by_id(catalog, following);
    if (!a || !b) {
        return false;
    }
    return !a->album.empty() && a->album == b->album && a->album_artist == b->album_artist;
}

}  // namespace

void preload_next_track(const PlaybackLinks& links) {
    auto guard = links.context->next_track_feed_lock.lock();
    zuno::audio::engine_commands::SetNext next;
    const auto state = audio::engine_snapshot(links.engine.get());
    std::optional<std::int64_t> following;
    if (audio::engine_joins_tracks(state) && state.track_id) {
        const std::lock_guard lock(links.queue->mutex);
        const auto& model = links.queue->model;
        // While the engine plays anything but the current entry (a step's Load still on its
        // way), nothing follows; the feed runs again when that track starts.
        if (current_track_of(model) == state.track_id) {
            following = following_track_of(model);
        }
    }
    if (following) {
        auto spec = playback::start_track_playback(*links.context, *following);
        if (spec) {
            next.same_album = continues_album(links, *following);
            next.spec = std::move(*spec);
        } else {
            domain::log::debug(kQueueLogTarget, "no gapless next track",
                               {{"error", spec.error().message()}, {"track_id", *following}});
        }
    }
    audio::send_to_engine(links.engine.get(), std::move(next));
}

void schedule_next_track_preload(const PlaybackLinks& links) {
    auto* runtime = links.context->runtime;
    if (runtime == nullptr) {
        preload_next_track(links);
        return;
    }
    // The handle is dropped: nothing waits for a run.
    runtime->spawn_blocking([links] { preload_next_track(links); });
}

}  // namespace zuno::core::playback::queue_steps
