// get_smart_shuffle: the tracks a smart shuffle in a mode would play, in the pick's order. It
// only reads; the queue is built by play_smart_shuffle from the same pick.
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/collections.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::catalog {
namespace {

ipc::CommandResult get_smart_shuffle(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto mode = call.arg(ipc::cmd::get_smart_shuffle::mode);
    if (!mode) {
        return std::unexpected(std::move(mode.error()));
    }
    auto picked = (*state)->catalog->smart_shuffle->smart_shuffle_tracks(*mode);
    if (!picked) {
        return std::unexpected(ipc::CommandFailure(std::move(picked.error())));
    }
    return ipc::JsonReply{domain::wire::write_json(*picked)};
}

}  // namespace

void register_catalog_commands(ipc::IpcRouter& router) {
    router.register_command("get_smart_shuffle", &get_smart_shuffle, ipc::BodyPool::Blocking);
    register_browse_commands(router);
    register_artist_commands(router);
    register_album_commands(router);
    router.register_command("years_list", &years_list, ipc::BodyPool::Blocking);
    router.register_command("genres_list", &genres_list, ipc::BodyPool::Blocking);
    router.register_command("search", &search, ipc::BodyPool::Blocking);
    router.register_command("lyrics_search", &lyrics_search, ipc::BodyPool::Blocking);
}

}  // namespace zuno::core::catalog
