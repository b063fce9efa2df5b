// rating_set.
#include <vector>

#include "ipc/store_command.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/collections.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/store/ratings.hpp"

namespace zuno::core::ipc {
namespace {

// One command that sets the same rating on a list of ids, checking everything before it writes and
// sending the Ratings event only if the store reports a change. The limit is inclusive: 10 is
// accepted and 11 refused.
constexpr std::uint8_t kMaxHalfStars = 10;

CommandResult rating_set(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto ids = call.arg(cmd::rating_set::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    auto half_stars = call.arg(cmd::rating_set::half_stars);
    if (!half_stars) {
        return std::unexpected(half_stars.error());
    }
    if (auto valid = validate_collection_ids(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (*half_stars > kMaxHalfStars) {
        return std::unexpected(invalid_argument("half stars"));
    }
    // Comes after both checks, so an out-of-range rating is refused even with no ids. An empty
    // list then succeeds without a store call.
    if (ids->empty()) {
        return json_null();
    }
    auto changed = store::set_ratings(*(*state)->store, *ids, *half_stars);
    if (!changed) {
        return std::unexpected(store::store_error_to_app_error(std::move(changed.error())));
    }
    // A call that changes nothing, with a count of 0, replies null like any other but stays
    // silent.
    if (*changed > 0) {
        events::emit_collections_changed(call.app(), events::CollectionScope::Ratings);
    }
    return json_null();
}

}  // namespace

void register_rating_commands(IpcRouter& router) {
    register_store_command(router, "rating_set", &rating_set);
}

}  // namespace zuno::core::ipc
