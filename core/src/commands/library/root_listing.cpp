// roots_list.
#include <utility>

#include "zuno/core/commands/library/library_root_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/library/list_library_roots.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

CommandResult roots_list(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto roots = library::list_library_roots(*(*state)->store);
    if (!roots) {
        return std::unexpected(std::move(roots.error()));
    }
    // Built as an explicit array because a default-constructed value is null: with no roots the
    // answer is [] and not null. The ordered type keeps object keys in the order they were
    // inserted.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& root : *roots) {
        out.push_back(domain::wire::to_json(root));
    }
    return json_value(out);
}

}  // namespace

void register_root_listing_commands(IpcRouter& router) {
    // The body reads the store directly and never defers, so it runs on the blocking pool.
    router.register_command("roots_list", &roots_list, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
