/*
 * Looks each command up by name in the router's table and pairs its description with that entry's
 * keys, keeping the order of the input. One command without an entry fails the whole list.
 */
#include "router_keys.hpp"

#include <fmt/format.h>

#include "zuno/core/ipc/command_table.hpp"

namespace zuno::bindings {

std::expected<std::vector<BoundCommand>, std::string> bind_router_keys(
    std::span<const core::ipc::CommandDescription> commands) {
    std::vector<BoundCommand> bound;
    for (const auto& command : commands) {
        const auto* entry = core::ipc::find_command(command.name);
        if (entry == nullptr) {
            return std::unexpected(
                fmt::format("command {} is described but not in the router's table", command.name));
        }
        std::vector<std::string> keys;
        for (auto key : entry->arg_keys()) {
            keys.emplace_back(key);
        }
        bound.push_back({command, std::move(keys)});
    }
    return bound;
}

}  // namespace zuno::bindings
