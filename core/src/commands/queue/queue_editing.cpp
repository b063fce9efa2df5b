// get_queue_state, take_restore_notice, remove_from_queue, move_in_queue, add_to_queue and
// shuffle_upcoming: main-thread bodies that hold the queue mutex for one edit and its snapshot,
// then emit `queue:changed` and schedule the next-track feed outside it.
#include <mutex>
#include <vector>

#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/next_track_feed.hpp"
#include "zuno/core/queue/queue_edits.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

using playback::PlaybackLinks;

// The largest `toIndex` and `entryIds` the commands look at.
constexpr std::size_t kMaxQueuePosition = queue::kMaxQueueEntries;
// Compared with `>`, so a list of exactly this many ids is still accepted, whereas a position
// equal to its own bound is refused.
constexpr std::size_t kMaxRemovedIds = queue::kMaxQueueEntries;
constexpr std::size_t kMaxSourceLabelChars = 500;

// Takes the snapshot by value because the event consumes it. The links are still needed after
// that, for the preload that has to follow the new order of the queue.
void publish_queue_change(const AppHandle& app, const PlaybackLinks& links,
                          queue::QueueState snapshot) {
    events::emit_queue_changed(app, std::move(snapshot));
    playback::queue_steps::schedule_next_track_preload(links);
}

// Runs `edit` (expected<bool, AppError>: true when the queue changed) under the mutex with the
// snapshot taken in the same hold; publishes only a change.
template <class Edit>
CommandResult edit_queue(const CommandCall& call, const PlaybackLinks& links, Edit edit) {
    // Declared outside the block so that it outlives the lock and can be published after the mutex
    // is released.
    queue::QueueState snapshot;
    {
        const std::lock_guard lock(links.queue->mutex);
        auto changed = edit(links.queue->model);
        if (!changed) {
            return std::unexpected(std::move(changed.error()));
        }
        if (!*changed) {
            return json_null();
        }
        // Taken before the mutex is released; otherwise another edit could slip in and the event
        // would describe a queue this command did not make.
        snapshot = links.queue->model.queue_snapshot();
    }
    publish_queue_change(call.app(), links, std::move(snapshot));
    return json_null();
}

// The mutex covers only the copy. Turning the snapshot into JSON happens afterwards, so a long
// queue does not keep other users of the mutex waiting.
CommandResult get_queue_state(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    queue::QueueState snapshot;
    {
        const std::lock_guard lock(links->queue->mutex);
        snapshot = links->queue->model.queue_snapshot();
    }
    return JsonReply{domain::wire::write_json(snapshot)};
}

// Reads and clears in one atomic step, so a notice is handed out once: with 3 stored, the first
// call answers 3 and the next 0. Two calls at the same time cannot both get the 3.
CommandResult take_restore_notice(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    return JsonReply{std::to_string(links->queue->restore_notice.exchange(0))};
}

CommandResult remove_from_queue(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto ids = call.arg(cmd::remove_from_queue::entry_ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    if (ids->size() > kMaxRemovedIds) {
        return std::unexpected(invalid_argument("too many queue entries"));
    }
    // The lambda holds `ids` by reference, which works because `edit_queue` calls it before
    // returning and does not keep it.
    return edit_queue(call, *links,
                      [&](queue::QueueModel& model) { return queue::remove_entries(model, *ids); });
}

CommandResult move_in_queue(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto entry = call.arg(cmd::move_in_queue::entry_id);
    if (!entry) {
        return std::unexpected(entry.error());
    }
    auto to_index = call.arg(cmd::move_in_queue::to_index);
    if (!to_index) {
        return std::unexpected(to_index.error());
    }
    // The bound itself is refused, so the highest accepted position is one below it. Checking
    // before the cast keeps the narrowing to `size_t` within a small range.
    if (*to_index >= kMaxQueuePosition) {
        return std::unexpected(invalid_argument("queue position"));
    }
    return edit_queue(call, *links, [&](queue::QueueModel& model) {
        return queue::move_entry(model, *entry, static_cast<std::size_t>(*to_index));
    });
}

// Decodes its arguments and leaves all checks to `enqueue_tracks`. It does not use `edit_queue`,
// since the insert works on the whole queue state and returns the snapshot itself.
CommandResult add_to_queue(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto ids = call.arg(cmd::add_to_queue::track_ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    auto position = call.arg(cmd::add_to_queue::position);
    if (!position) {
        return std::unexpected(position.error());
    }
    auto source = call.arg(cmd::add_to_queue::source);
    if (!source) {
        return std::unexpected(source.error());
    }
    return command_outcome(enqueue_tracks(call.app(), *links, *ids, *position, std::move(*source)));
}

CommandResult shuffle_upcoming(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    // The edit reports a change whatever the shuffle did, so an event goes out even if there was
    // nothing to reorder.
    return edit_queue(call, *links,
                      [](queue::QueueModel& model) -> std::expected<bool, domain::AppError> {
                          // The `queue::` prefix matters: without it the name would mean the
                          // command this lambda sits in.
                          queue::shuffle_upcoming(model);
                          return true;
                      });
}

}  // namespace

// The first step of the queue commands. It turns the application state into the links they work
// with, or into the rejection they answer with unchanged.
std::expected<PlaybackLinks, CommandFailure> queue_command_links(const CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // The links need both parts, so a missing playback state is reported with the same "queue"
    // text as a missing queue.
    if (!(*state)->queue || !(*state)->playback) {
        return std::unexpected(PlainRejection{missing_state_text("queue", call.command())});
    }
    return playback::playback_links(**state);
}

// Stands in when a caller names no source: plain tracks, no id and an empty label.
domain::PlaySource default_play_source() {
    return domain::PlaySource{domain::PlaySourceKind::Tracks, std::nullopt, ""};
}

// Checks the label first, then the id if there is one. A source without an id is valid.
std::expected<void, domain::AppError> validate_play_source(const domain::PlaySource& source) {
    if (auto capped = ensure_max_chars(source.label, kMaxSourceLabelChars, "source label");
        !capped) {
        return capped;
    }
    if (source.id) {
        return validate_id(*source.id, "source id");
    }
    return {};
}

// Validates the tracks and then the source before it touches the queue, so a refused call changes
// nothing and sends no event. It does not lock the queue mutex itself.
std::expected<void, domain::AppError> enqueue_tracks(const AppHandle& app,
                                                     const PlaybackLinks& links,
                                                     std::span<const std::int64_t> track_ids,
                                                     domain::QueuePosition position,
                                                     std::optional<domain::PlaySource> source) {
    if (auto valid = validate_track_ids(track_ids); !valid) {
        return valid;
    }
    // The source is moved out here, so `source` must not be read below; `chosen` is the one that
    // gets validated and inserted.
    domain::PlaySource chosen = source ? std::move(*source) : default_play_source();
    if (auto valid = validate_play_source(chosen); !valid) {
        return valid;
    }
    auto inserted = queue::insert_into_queue(*links.queue, track_ids, position, std::move(chosen));
    if (!inserted) {
        return std::unexpected(std::move(inserted.error()));
    }
    // The snapshot published is the one the insert returned, so the event shows the queue as that
    // insert left it.
    publish_queue_change(app, links, std::move(*inserted));
    return {};
}

// No pool is named here, unlike for the navigation commands, which may wait for a track to be
// prepared.
void register_queue_editing_commands(IpcRouter& router) {
    router.register_command("get_queue_state", &get_queue_state);
    router.register_command("take_restore_notice", &take_restore_notice);
    router.register_command("remove_from_queue", &remove_from_queue);
    router.register_command("move_in_queue", &move_in_queue);
    router.register_command("add_to_queue", &add_to_queue);
    router.register_command("shuffle_upcoming", &shuffle_upcoming);
}

}  // namespace zuno::core::ipc
