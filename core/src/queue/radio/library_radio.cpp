#include <mutex>
#include <string>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/ipc/queue/queue_commands.hpp"
#include "zuno/core/ipc/queue/queue_steps.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/queue/queue_edits.hpp"
#include "zuno/core/queue/radio.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::radio {
namespace {

using domain::AppError;
using playback::PlaybackLinks;

constexpr std::string_view kRadioLogTarget = "zuno_lib::queue::radio";
constexpr std::size_t kRadioLabelCap = 500;
constexpr std::size_t kRadioLabelShown = 80;
// The extension's seeds: the current entry and at most this many before it.
constexpr std::size_t kEarlierSeeds = 4;

ipc::CommandResult start_radio(ipc::CommandCall& call) {
    auto links = ipc::queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto seeds = call.arg<std::vector<std::int64_t>>("seedTrackIds");
    if (!seeds) {
        return std::unexpected(seeds.error());
    }
    auto label = call.arg<std::string>("label");
    if (!label) {
        return std::unexpected(label.error());
    }
    if (!links->context->catalog) {
        return std::unexpected(
            ipc::PlainRejection{ipc::missing_state_text("catalog", call.command())});
    }
    auto tracks = choose_radio_queue(store_radio_chooser(*links->context->catalog), *seeds, *label);
    if (!tracks) {
        return std::unexpected(std::move(tracks.error()));
    }
    // The lock, the streak, the new queue, `SetRepeat` when the engine joins tracks, the start
    // and `queue:changed`, as for any list played from its first track.
    return ipc::command_outcome(
        ipc::queue_steps::play_queue_from(call.app(), *links, *tracks, 0, radio_source(*label)));
}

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

RadioChooser store_radio_chooser(const catalog::CatalogStore& catalog) {
    return [store = catalog.store](const store::RadioRequest& request) {
        return store::choose_radio_tracks(store, request);
    };
}

domain::PlaySource radio_source(std::string_view label) {
    std::string shown = "Radio · ";
    shown += domain::text::first_code_points(label, kRadioLabelShown);
    return domain::PlaySource{domain::PlaySourceKind::Radio, std::nullopt, std::move(shown)};
}

std::expected<std::vector<std::int64_t>, AppError> choose_radio_queue(
    const RadioChooser& choose, std::span<const std::int64_t> seeds, std::string_view label) {
    if (auto valid = ipc::validate_track_ids(seeds); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = ipc::ensure_max_chars(label, kRadioLabelCap, "radio label"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    store::RadioRequest request;
    request.seed_ids.assign(seeds.begin(), seeds.end());
    if (seeds.size() == 1) {
        request.exclude_ids = request.seed_ids;  // it leads the queue
    }
    request.count = kRadioTrackCount;
    auto chosen = choose(request);
    if (!chosen) {
        return std::unexpected(std::move(chosen.error()));
    }
    if (chosen->empty()) {
        return std::unexpected(AppError("RADIO_NOTHING_SIMILAR", domain::Severity::Warning,
                                        "Nothing in the library resembles that"));
    }
    if (seeds.size() != 1) {
        return std::move(*chosen);
    }
    std::vector<std::int64_t> tracks;
    tracks.reserve(chosen->size() + 1);
    tracks.push_back(seeds.front());
    tracks.insert(tracks.end(), chosen->begin(), chosen->end());
    return tracks;
}

void library_radio_extend(const ipc::AppHandle& app, const PlaybackLinks& links,
                          const RadioChooser& choose) {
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
    request.count = kRadioTrackCount;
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

    auto guard = playback::lock_playback_state(*links.context);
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
                                             radio_source(title));
    if (!inserted) {
        domain::log::warn(kRadioLogTarget, "Library radio could not extend the queue",
                          {{"error", inserted.error().message()}});
        return;
    }
    // The current entry is the last one before the appended tracks: the automatic advance moves
    // to the first of them, steps over those that cannot be played and publishes the queue.
    ipc::queue_steps::play_entry_skipping_unplayable(app, links, true);
}

void register_radio_commands(ipc::IpcRouter& router) {
    router.register_command("start_radio", &start_radio, ipc::BodyPool::Blocking);
}

}  // namespace zuno::core::radio
