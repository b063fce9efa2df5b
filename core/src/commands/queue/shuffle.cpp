// toggle_shuffle and play_smart_shuffle.
#include <mutex>
#include <optional>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/commands/queue/shuffle_commands.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/next_track_feed.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/queue/shuffle_order.hpp"

namespace zuno::core::ipc {
namespace {

using domain::AppError;
using domain::Severity;
using playback::PlaybackLinks;

// Makes a new immutable source at each call, with no id and an empty label. The queue functions
// receive it as a shared pointer.
std::shared_ptr<const domain::PlaySource> shuffle_source() {
    return std::make_shared<const domain::PlaySource>(
        domain::PlaySource{domain::PlaySourceKind::Shuffle, std::nullopt, ""});
}

// What turning shuffle on reads before it draws.
struct ShuffleView {
    // Decides the direction: `true` means the call turns shuffle off and draws nothing.
    bool is_shuffle = false;
    bool empty = true;
    // True only for an index inside the entries: with three entries, a current index of 3 counts
    // as no current entry.
    bool has_current = false;
    domain::ShuffleMode mode = domain::ShuffleMode::Standard;
    // Compared again after the draw. An equal value means that the other fields still describe the
    // queue.
    std::uint64_t revision = 0;
};

// Must be called with the queue mutex held, or the fields could come from different states of the
// queue.
ShuffleView read_view(const queue::QueueModel& model) {
    return ShuffleView{model.is_shuffle, model.entries.empty(),
                       model.current && *model.current < model.entries.size(), model.shuffle_mode,
                       model.revision};
}

// The snapshot after a change, with the current entry's track when the queue was replaced.
struct ShuffleChange {
    queue::QueueState snapshot;
    // Empty when the current entry stays, in which case nothing is started and the playing track
    // goes on undisturbed.
    std::optional<std::int64_t> start_track;
};

// Starts the track if there is one, then sends the event, then schedules the preload. A failed
// start does not cut this short: the queue has changed all the same, so the page is told and the
// error is returned last.
std::expected<void, AppError> publish_shuffle(const AppHandle& app, const PlaybackLinks& links,
                                              ShuffleChange change) {
    // A default `expected<void>` holds success, which is the right answer when there is no track
    // to start.
    std::expected<void, AppError> started;
    if (change.start_track) {
        started = playback::queue_steps::start_entry_playback(links, *change.start_track);
    }
    events::emit_queue_changed(app, std::move(change.snapshot));
    playback::queue_steps::schedule_next_track_preload(links);
    return started;
}

CommandResult toggle_shuffle_command(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto& catalog = links->context->catalog;
    // Asked for before the direction of the toggle is known, so turning shuffle off needs the
    // catalog too.
    if (!catalog || !catalog->smart_shuffle) {
        return std::unexpected(PlainRejection{missing_state_text("catalog", call.command())});
    }
    return command_outcome(toggle_shuffle(call.app(), *links, *catalog->smart_shuffle).outcome);
}

CommandResult play_smart_shuffle_command(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto mode = call.arg(cmd::play_smart_shuffle::mode);
    if (!mode) {
        return std::unexpected(mode.error());
    }
    auto& catalog = links->context->catalog;
    if (!catalog || !catalog->smart_shuffle) {
        return std::unexpected(PlainRejection{missing_state_text("catalog", call.command())});
    }
    return command_outcome(
        play_smart_shuffle(call.app(), *links, *catalog->smart_shuffle, *mode).outcome);
}

}  // namespace

// Shared by both shuffle runs. An empty list is a success here, because the two callers treat it
// differently.
std::expected<std::vector<std::int64_t>, AppError> fetch_shuffle_track_ids(
    store::SmartShuffleSource& source, domain::ShuffleMode mode) {
    auto ids = source.smart_shuffle_ids(mode);
    if (!ids) {
        return std::unexpected(std::move(ids.error()));
    }
    // A longer draw is cut to its first `kMaxQueueEntries` ids and not refused; the order of those
    // kept is unchanged.
    if (ids->size() > queue::kMaxQueueEntries) {
        ids->resize(queue::kMaxQueueEntries);
    }
    return std::move(*ids);
}

// Turning off restores the remembered order. Turning on looks at the queue, draws from the store
// with the queue mutex released, then locks again and applies the draw only if the revision is
// unchanged. The playback lock is held over all rounds.
ShuffleRun toggle_shuffle(const AppHandle& app, const PlaybackLinks& links,
                          store::SmartShuffleSource& source) {
    auto guard = playback::lock_playback_state(*links.context);
    links.context->unplayable_streak.store(0);
    auto& queue = *links.queue;
    ShuffleRun run;
    // The revision check has no bound: each round reads the mode and the queue again.
    for (;;) {
        ShuffleView view;
        {
            const std::lock_guard lock(queue.mutex);
            view = read_view(queue.model);
            if (view.is_shuffle) {
                queue::restore_unshuffled_order(queue.model);
                ShuffleChange change{queue.model.queue_snapshot(), std::nullopt};
                run.outcome = publish_shuffle(app, links, std::move(change));
                return run;
            }
        }
        // Stays empty for a standard shuffle, which reorders the entries already present and needs
        // no draw.
        std::optional<std::vector<std::int64_t>> draw;
        // The store is asked when there is nothing to reorder or when the mode picks its own
        // tracks. Standard mode on a filled queue skips it.
        if (view.empty || view.mode != domain::ShuffleMode::Standard) {
            // Counts draws that were thrown away too: one retry after a changed queue gives 2.
            ++run.draws;
            auto drawn = fetch_shuffle_track_ids(source, view.mode);
            if (!drawn) {
                run.outcome = std::unexpected(std::move(drawn.error()));
                return run;
            }
            // Only an empty queue makes this fatal, as there is nothing left to shuffle.
            if (drawn->empty() && view.empty) {
                run.outcome =
                    std::unexpected(AppError("QUEUE_INSUFFICIENT_TRACKS", Severity::Warning,
                                             "Not enough tracks available for this "
                                             "shuffle"));
                return run;
            }
            // An empty draw on a queue with entries falls back to the standard shuffle, quietly.
            if (!drawn->empty()) {
                draw = std::move(*drawn);
            }
        }
        ShuffleChange change;
        {
            const std::lock_guard lock(queue.mutex);
            auto& model = queue.model;
            // Example: the view had revision 7 and an edit made it 8 during the draw. The draw is
            // dropped and the next round starts from a fresh view, since the choice between the
            // branches below rests on that view.
            if (model.revision != view.revision) {
                continue;
            }
            if (!draw) {
                // Guards the remembered order: recording it again on a shuffled queue would
                // replace the real order with the shuffled one.
                if (!model.is_shuffle) {
                    // The ids are recorded before `shuffle_queue_order` runs. With entries 1, 2, 3
                    // this list keeps 1, 2, 3 whatever the shuffle makes of them, which is what
                    // turning shuffle off goes back to.
                    model.original_order.emplace();
                    for (const auto& entry : model.entries) {
                        model.original_order->push_back(entry.entry_id);
                    }
                    model.is_shuffle = true;
                    model.shuffle_queue_order();
                    model.apply_queue_change();
                }
            } else if (view.empty || !view.has_current) {
                // Without a current entry there is nothing to keep, so the draw becomes the whole
                // queue and its first track has to be started.
                auto first = queue::replace_queue_shuffled(model, *draw, shuffle_source(), true);
                if (!first) {
                    run.outcome = std::unexpected(std::move(first.error()));
                    return run;
                }
                change.start_track = *first;
            } else {
                // The current entry stays and only what follows it is replaced, so `start_track`
                // remains empty.
                queue::replace_after_current_shuffled(model, *draw, shuffle_source());
            }
            change.snapshot = model.queue_snapshot();
        }
        run.outcome = publish_shuffle(app, links, std::move(change));
        return run;
    }
}

// Unlike the toggle, this takes the mode from its caller, ignores whether shuffle is on, and
// replaces the whole queue. The same revision check protects edits made while the store was
// drawing.
ShuffleRun play_smart_shuffle(const AppHandle& app, const PlaybackLinks& links,
                              store::SmartShuffleSource& source, domain::ShuffleMode mode) {
    auto guard = playback::lock_playback_state(*links.context);
    links.context->unplayable_streak.store(0);
    auto& queue = *links.queue;
    ShuffleRun run;
    for (;;) {
        // Only the revision is needed from the first look, as nothing else about the old queue
        // affects the outcome.
        std::uint64_t revision = 0;
        {
            const std::lock_guard lock(queue.mutex);
            revision = queue.model.revision;
        }
        ++run.draws;
        auto draw = fetch_shuffle_track_ids(source, mode);
        if (!draw) {
            run.outcome = std::unexpected(std::move(draw.error()));
            return run;
        }
        // No fallback to the present entries here: an empty draw is an error and leaves the queue
        // untouched.
        if (draw->empty()) {
            run.outcome = std::unexpected(
                AppError("QUEUE_INSUFFICIENT_TRACKS", Severity::Warning,
                         "No music found for this shuffle. History might be empty"));
            return run;
        }
        ShuffleChange change;
        {
            const std::lock_guard lock(queue.mutex);
            if (queue.model.revision != revision) {
                continue;
            }
            // Not in shuffle mode afterwards, nothing remembered; the mode setting stays.
            auto first = queue::replace_queue_shuffled(queue.model, *draw, shuffle_source(), false);
            if (!first) {
                run.outcome = std::unexpected(std::move(first.error()));
                return run;
            }
            // Set on the one path that leaves this block normally, so the dereference below has a
            // value.
            change.start_track = *first;
            change.snapshot = queue.model.queue_snapshot();
        }
        std::expected<void, AppError> started =
            playback::queue_steps::start_entry_playback(links, *change.start_track);
        // Sent whether or not the start succeeded, because the queue has been replaced either way;
        // the start's result becomes the outcome afterwards.
        events::emit_queue_changed(app, std::move(change.snapshot));
        run.outcome = std::move(started);
        return run;
    }
}

// Both wait for the store and for a track to start, hence the blocking pool.
void register_shuffle_commands(IpcRouter& router) {
    router.register_command("toggle_shuffle", &toggle_shuffle_command, BodyPool::Blocking);
    router.register_command("play_smart_shuffle", &play_smart_shuffle_command, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
