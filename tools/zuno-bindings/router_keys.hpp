#pragma once
// Each command description with the argument keys the router's table holds for it: the page must
// send exactly the keys the core reads, so they are taken from the table, never derived again.
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "bindings_writer.hpp"

namespace zuno::bindings {

// Refuses a description whose command is not in the router's table.
std::expected<std::vector<BoundCommand>, std::string> bind_router_keys(
    std::span<const core::ipc::CommandDescription> commands);

}  // namespace zuno::bindings
