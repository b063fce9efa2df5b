#pragma once
// The queue commands of the page. Editing (get_queue_state, take_restore_notice,
// remove_from_queue, move_in_queue, add_to_queue, shuffle_upcoming) and the two mode switches
// (toggle_repeat, set_shuffle_mode) run on the main thread and take only the queue mutex;
// navigation (play_queue, jump_to_queue_entry, play_previous_track, play_next_track,
// clear_queue) runs on the blocking pool under the playback lock. Every change reaches the page
// as `queue:changed` before the reply.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::playback {
struct PlaybackLinks;
}

namespace zuno::core::ipc {

// How a queue command reaches the queue, the engine and the playback context: through the
// application state, refused with the framework's missing-state text until those are there.
std::expected<playback::PlaybackLinks, CommandFailure> queue_command_links(const CommandCall& call);

// An outcome without a value as the command's answer: null, or the error.
inline CommandResult command_outcome(std::expected<void, domain::AppError> outcome) {
    if (!outcome) {
        return std::unexpected(std::move(outcome.error()));
    }
    return json_null();
}

void register_queue_commands(IpcRouter& router);
void register_queue_editing_commands(IpcRouter& router);
void register_queue_mode_commands(IpcRouter& router);
void register_queue_navigation_commands(IpcRouter& router);

// The source of new entries when a command names none: a plain list, no label, no id.
domain::PlaySource default_play_source();

// The source rule of every command that adds entries: the label at most 500 characters
// ("source label is too long"), the id, when there is one, at least 1 ("source id").
std::expected<void, domain::AppError> validate_play_source(const domain::PlaySource& source);

// add_to_queue's body: the ids, then the source (or the default one), then the insertion;
// on success `queue:changed` and the next-track feed, also when no ids were given.
std::expected<void, domain::AppError> enqueue_tracks(const AppHandle& app,
                                                     const playback::PlaybackLinks& links,
                                                     std::span<const std::int64_t> track_ids,
                                                     domain::QueuePosition position,
                                                     std::optional<domain::PlaySource> source);

}  // namespace zuno::core::ipc
