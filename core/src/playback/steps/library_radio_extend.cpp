#include "zuno/core/playback/steps/library_radio_extend.hpp"

#include <mutex>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/queue/queue_edits.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::playback::queue_steps {
namespace {

constexpr std::string_view kRadioLogTarget = "zuno_lib::queue::radio";
// The extension's seeds: the current entry and at most this many before it.
constexpr std::size_t kEarlierSeeds = 4;

std::vector<std::int64_t> extension_seeds(const queue::QueueModel& model) {
    std::vector<std::int64_t> seeds;
    if (!model.current || *model.current >= model.entries.size()) {
        return seeds;
    }
    const std::size_t c = *model.current;
    const std::size_t from = c > kEarlierSeeds ? c - kEarlierSeeds : 0;
    for (std::size_t i = from; i <= c; ++i) {
        seeds.push_back(model.entries[i].track_id);
    }
    return seeds;
}

}  // namespace

void library_radio_extend(const ipc::AppHandle& app, const PlaybackLinks& links,
                          const radio::RadioChooser& choose) {
    std::uint64_t revision = 0;
    std::vector<std::int64_t> seeds;
    {
        const std::lock_guard lock(links.queue->mutex);
        revision = links.queue->model.revision;
        seeds = extension_seeds(links.queue->model);
    }
    if (seeds.empty()) {
        return;
    }
    store::RadioRequest request;
    request.seed_ids = seeds;
    request.count = radio::kRadioTrackCount;
    auto chosen = choose(request);
    if (!chosen) {
        domain::log::warn(kRadioLogTarget, "Library radio could not choose tracks",
                          {{"error", chosen.error().message()}});
        return;
    }
    if (chosen->empty()) {
        return;
    }
    std::string title;
    if (links.context->catalog) {
        const std::int64_t last = seeds.back();
        auto rows = catalog::load_track_rows(*links.context->catalog, std::span(&last, 1));
        if (rows && !rows->empty()) {
            title = rows->front().title;
        }
    }

    auto guard = lock_playback_state(*links.context);
    {
        const std::lock_guard lock(links.queue->mutex);
        if (links.queue->model.revision != revision) {
            return;  // changed meanwhile, by the user or another task
        }
    }
    if (audio::engine_snapshot(links.engine.get()).status == domain::PlaybackStatus::Playing) {
        return;  // something was started meanwhile
    }
    auto inserted = queue::insert_into_queue(*links.queue, *chosen, domain::QueuePosition::End,
                                             radio::radio_source(title));
    if (!inserted) {
        domain::log::warn(kRadioLogTarget, "Library radio could not extend the queue",
                          {{"error", inserted.error().message()}});
        return;
    }
    // The current entry is the last one before the appended tracks: the automatic advance moves
    // to the first of them, steps over those that cannot be played and publishes the queue.
    play_entry_skipping_unplayable(app, links, true);
}

}  // namespace zuno::core::playback::queue_steps
