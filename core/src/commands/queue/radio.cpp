/*
 * Starts a radio from seed tracks: the catalog chooses a list of tracks, and that list is then
 * played like any other queue, from its first entry. The choice is finished before the playback
 * step is called, so a failed choice leaves the queue as it was.
 */
#include "zuno/core/commands/queue/radio_commands.hpp"

#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/queue/radio.hpp"

namespace zuno::core::radio {
namespace {

ipc::CommandResult start_radio(ipc::CommandCall& call) {
    auto links = ipc::queue_command_links(call);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto seeds = call.arg(ipc::cmd::start_radio::seed_track_ids);
    if (!seeds) {
        return std::unexpected(seeds.error());
    }
    auto label = call.arg(ipc::cmd::start_radio::label);
    if (!label) {
        return std::unexpected(label.error());
    }
    // Checked before the dereference below; the links exist even when there is no catalog to
    // choose from.
    if (!links->context->catalog) {
        return std::unexpected(
            ipc::PlainRejection{ipc::missing_state_text("catalog", call.command())});
    }
    // The label goes into the choice here and into the source of the new queue below.
    auto tracks = radio::choose_radio_queue(radio::store_radio_chooser(*links->context->catalog),
                                            *seeds, *label);
    if (!tracks) {
        return std::unexpected(std::move(tracks.error()));
    }
    // The lock, the streak, the new queue, `SetRepeat` when the engine joins tracks, the start
    // and `queue:changed`, as for any list played from its first track.
    return ipc::command_outcome(playback::queue_steps::play_queue_from(
        call.app(), *links, *tracks, 0, radio::radio_source(*label)));
}

}  // namespace

void register_radio_commands(ipc::IpcRouter& router) {
    router.register_command("start_radio", &start_radio, ipc::BodyPool::Blocking);
}

}  // namespace zuno::core::radio
