/*
 * Binds the names of five browsing commands to bodies defined in other sources. Each is placed on
 * the blocking pool because the body reads the store and returns its answer without deferring.
 */
#include "commands/catalog/browse_bodies.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"

namespace zuno::core::catalog {

void register_browse_commands(ipc::IpcRouter& router) {
    router.register_command("tracks_page", &tracks_page, ipc::BodyPool::Blocking);
    router.register_command("tracks_ids", &tracks_ids, ipc::BodyPool::Blocking);
    router.register_command("track_details", &track_details, ipc::BodyPool::Blocking);
    router.register_command("tracks_by_ids", &tracks_by_ids, ipc::BodyPool::Blocking);
    router.register_command("cover_accent", &cover_accent, ipc::BodyPool::Blocking);
}

}  // namespace zuno::core::catalog
