// search: the search box's answer, from the catalogue's search.
#include "zuno/core/catalog/search.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"

namespace zuno::core::catalog {

// Registered on the blocking pool by register_catalog_commands, so the search may wait on the
// store here.
ipc::CommandResult search(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto query = call.arg(ipc::cmd::search::query);
    if (!query) {
        return std::unexpected(std::move(query.error()));
    }
    // The query is moved and must not be read afterwards. An empty one gets no special case here;
    // search_catalog decides its answer.
    auto results = search_catalog(*(*state)->catalog, std::move(*query));
    if (!results) {
        return std::unexpected(std::move(results.error()));
    }
    return ipc::JsonReply{domain::wire::write_json(*results)};
}

}  // namespace zuno::core::catalog
