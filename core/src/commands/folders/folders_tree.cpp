// folders_tree.
#include "commands/folders/folder_command_bodies.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/library/folder_level.hpp"

namespace zuno::core::ipc {

// The root id first (even when the path is bad too), then the path; nothing is read before.
CommandResult folders_tree(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto args = call.arg(cmd::folders_tree::args);
    if (!args) {
        return std::unexpected(args.error());
    }
    if (auto valid = validate_id(args->root_id, "root id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = validate_folder_path(args->rel_path); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto level = library::read_folder_level(*(*state)->store, args->root_id, args->rel_path);
    if (!level) {
        return std::unexpected(std::move(level.error()));
    }
    return JsonReply{domain::wire::write_json(*level)};
}

}  // namespace zuno::core::ipc
