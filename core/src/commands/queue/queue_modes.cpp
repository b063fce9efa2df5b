// toggle_repeat and set_shuffle_mode: inline bodies that change one mode of the queue under its
// mutex and publish the snapshot before they answer.
#include <mutex>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/next_track_feed.hpp"
#include "zuno/core/queue/queue_edits.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

CommandResult toggle_repeat(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    domain::RepeatMode mode{};
    {
        const std::lock_guard lock(links->queue->mutex);
        mode = queue::cycle_repeat_mode(links->queue->model);
    }
    // The engine loops or joins on its own whenever gapless or crossfade is on: it must hear
    // the new mode then (none while a stop after the current track is armed).
    audio::send_repeat_when_joining(links->engine.get(), *links->queue);
    events::emit_queue_changed(call.app(), queue::locked_queue_snapshot(*links->queue));
    playback::queue_steps::schedule_next_track_preload(*links);
    return JsonReply{domain::wire::write_json(mode)};
}

CommandResult set_shuffle_mode(CommandCall& call) {
    auto links = queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto mode = call.arg(cmd::set_shuffle_mode::mode);
    if (!mode) {
        return std::unexpected(mode.error());
    }
    {
        const std::lock_guard lock(links->queue->mutex);
        queue::set_shuffle_mode(links->queue->model, *mode);
    }
    // Published also when the mode was set already: the page learns it holds.
    events::emit_queue_changed(call.app(), queue::locked_queue_snapshot(*links->queue));
    return json_null();
}

}  // namespace

void register_queue_mode_commands(IpcRouter& router) {
    router.register_command("toggle_repeat", &toggle_repeat);
    router.register_command("set_shuffle_mode", &set_shuffle_mode);
}

}  // namespace zuno::core::ipc
