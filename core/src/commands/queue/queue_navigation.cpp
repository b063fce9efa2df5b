// play_queue, jump_to_queue_entry, play_previous_track, play_next_track and clear_queue: bodies
// on the blocking pool that hold the playback lock from before they read the queue until
// `queue:changed` is out, across the preparation of the track they start.
#include <mutex>
#include <vector>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/next_track_feed.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/queue/queue_edits.hpp"

namespace zuno::core::ipc {
namespace {

using domain::AppError;
using playback::PlaybackLinks;

// `startIndex` from here up is refused before the queue is looked at.
constexpr std::uint64_t kMaxStartIndex = queue::kMaxQueueEntries;

// Does its checks here and leaves the locking, the new queue and the start to `play_queue_from`.
// Tracks are validated first, then the start position, then the source, so a refused call leaves
// the present queue playing.
CommandResult play_queue(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto ids = call.arg(cmd::play_queue::track_ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    auto start = call.arg(cmd::play_queue::start_index);
    if (!start) {
        return std::unexpected(start.error());
    }
    auto source = call.arg(cmd::play_queue::source);
    if (!source) {
        return std::unexpected(source.error());
    }
    if (auto valid = validate_track_ids(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // This compares with the fixed cap and not with the number of ids given, so it does not prove
    // that the index lies inside the list.
    if (*start >= kMaxStartIndex) {
        return std::unexpected(invalid_argument("queue position"));
    }
    // The outer layer is the decoding result, already checked above; the inner one is the optional
    // argument. A missing source becomes the default one, and both kinds go through the same
    // validation.
    domain::PlaySource chosen = *source ? std::move(**source) : default_play_source();
    if (auto valid = validate_play_source(chosen); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // `SetRepeat` (when the engine joins tracks) goes out inside, before `Load`.
    return command_outcome(playback::queue_steps::play_queue_from(
        call.app(), *links, *ids, static_cast<std::size_t>(*start), std::move(chosen)));
}

// Selects an entry already in the queue and starts its track. The entry is looked up by id and not
// by position, so a queue reordered since the page drew it still leads to the right entry.
CommandResult jump_to_queue_entry(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto entry = call.arg(cmd::jump_to_queue_entry::entry_id);
    if (!entry) {
        return std::unexpected(entry.error());
    }
    // Held until the function returns, so no other holder of the playback lock can start a track
    // between the selection and the event. The queue mutex is taken inside it and for short
    // blocks; keep that order wherever both are needed.
    auto guard = playback::lock_playback_state(*links->context);
    links->context->unplayable_streak.exchange(0);
    std::int64_t track_id = 0;
    {
        const std::lock_guard lock(links->queue->mutex);
        auto& model = links->queue->model;
        const auto index = queue::find_entry(model, *entry);
        // Leaves before `select_entry`, so an unknown id does not move the current entry and sends
        // no event.
        if (!index) {
            return std::unexpected(AppError("QUEUE_ENTRY_NOT_FOUND", domain::Severity::Warning,
                                            "That entry is not in the queue"));
        }
        // The entries before it stay as history; the block after it keeps its flags.
        model.select_entry(*index);
        // Copied out under the mutex, because the index and the entry may no longer be valid once
        // it is released.
        track_id = model.entries[*index].track_id;
    }
    // Kept instead of returned at once: the entry is selected even if its track fails to start,
    // and the page has to hear of that before the command answers with the failure.
    auto started = playback::queue_steps::start_entry_playback(*links, track_id);
    events::emit_queue_changed(call.app(), queue::locked_queue_snapshot(*links->queue));
    return command_outcome(std::move(started));
}

// Takes no lock here and hands on the step's result, so the caller sees why going back failed.
CommandResult play_previous_track(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    return command_outcome(playback::queue_steps::play_previous(call.app(), *links));
}

CommandResult play_next_track(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    // Its failures reach only the log.
    playback::queue_steps::play_next(call.app(), *links, false);
    // Says only that the step was run, not that another track is playing.
    return json_null();
}

// With `upcomingOnly` set the engine is left alone and the current track plays on; without it the
// engine is stopped as well.
CommandResult clear_queue(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto upcoming_only = call.arg(cmd::clear_queue::upcoming_only);
    if (!upcoming_only) {
        return std::unexpected(upcoming_only.error());
    }
    // Covers both the emptied queue and the `Stop`, so a start that holds the same lock cannot
    // fall between them and be stopped by mistake.
    auto guard = playback::lock_playback_state(*links->context);
    queue::QueueState snapshot;
    {
        const std::lock_guard lock(links->queue->mutex);
        queue::clear_entries(links->queue->model, *upcoming_only);
        snapshot = links->queue->model.queue_snapshot();
    }
    // Sent after the queue mutex is released; the playback lock is still held.
    if (!*upcoming_only) {
        audio::send_to_engine(links->engine.get(), zuno::audio::engine_commands::Stop{});
    }
    events::emit_queue_changed(call.app(), std::move(snapshot));
    // The next track prepared earlier may be gone from the queue now, so the feed has to be worked
    // out again.
    playback::queue_steps::schedule_next_track_preload(*links);
    return json_null();
}

}  // namespace

void register_queue_navigation_commands(IpcRouter& router) {
    router.register_command("play_queue", &play_queue, BodyPool::Blocking);
    router.register_command("jump_to_queue_entry", &jump_to_queue_entry, BodyPool::Blocking);
    router.register_command("play_previous_track", &play_previous_track, BodyPool::Blocking);
    router.register_command("play_next_track", &play_next_track, BodyPool::Blocking);
    router.register_command("clear_queue", &clear_queue, BodyPool::Blocking);
}

// Registers the commands for editing, modes and navigation. Radio and the two shuffle commands
// have registration functions of their own and are not covered by this one.
void register_queue_commands(IpcRouter& router) {
    register_queue_editing_commands(router);
    register_queue_mode_commands(router);
    register_queue_navigation_commands(router);
}

}  // namespace zuno::core::ipc
