// favorite_set and favorites_counts.
#include <vector>

#include "ipc/store_command.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/collections.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/favorites.hpp"

namespace zuno::core::ipc {
namespace {

// Two commands over the store's favourites: one sets or clears the liked flag for a list of ids of
// one kind, the other returns the counts. Each handler stops at the first failing step and turns a
// store error into an app error. Only the setter announces a change, and registration at the end
// makes both reachable through the router.
CommandResult favorite_set(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto kind = call.arg(cmd::favorite_set::kind);
    if (!kind) {
        return std::unexpected(kind.error());
    }
    auto ids = call.arg(cmd::favorite_set::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    auto liked = call.arg(cmd::favorite_set::liked);
    if (!liked) {
        return std::unexpected(liked.error());
    }
    // The ids are checked before the store is touched, so a refused list changes nothing.
    if (auto valid = validate_collection_ids(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto changed = store::set_favorites(*(*state)->store, *kind, *ids, *liked);
    if (!changed) {
        return std::unexpected(store::store_error_to_app_error(std::move(changed.error())));
    }
    // Listeners hear of it only if something changed: a successful call whose count is 0 still
    // replies null, but sends no event.
    if (*changed > 0) {
        events::emit_collections_changed(call.app(), events::CollectionScope::Favorites);
    }
    return json_null();
}

CommandResult favorites_counts(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto counts = store::favorite_counts(*(*state)->store);
    if (!counts) {
        return std::unexpected(store::store_error_to_app_error(std::move(counts.error())));
    }
    return json_value(domain::wire::to_json(*counts));
}

}  // namespace

void register_favorite_commands(IpcRouter& router) {
    register_store_command(router, "favorite_set", &favorite_set);
    register_store_command(router, "favorites_counts", &favorites_counts);
}

}  // namespace zuno::core::ipc
