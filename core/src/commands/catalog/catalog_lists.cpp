// years_list and genres_list: the Years and Genres screens' whole lists.
#include "zuno/core/catalog/catalog_lists.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"

namespace zuno::core::catalog {

// Has external linkage because register_catalog_commands takes its address from another source. It
// declares no arguments: the answer is the full list, without paging.
ipc::CommandResult years_list(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto years = year_rows(*(*state)->catalog);
    if (!years) {
        // A failed read is passed on as an error, so the page can tell it from an empty list.
        return std::unexpected(std::move(years.error()));
    }
    return ipc::JsonReply{domain::wire::write_json(*years)};
}

// Works like years_list, with genre_rows as the read.
ipc::CommandResult genres_list(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto genres = genre_rows(*(*state)->catalog);
    if (!genres) {
        return std::unexpected(std::move(genres.error()));
    }
    return ipc::JsonReply{domain::wire::write_json(*genres)};
}

}  // namespace zuno::core::catalog
