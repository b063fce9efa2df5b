#pragma once
// The start-up check of the command descriptions against the router's table: every name is
// described once, and every routed name has a description. The program does not start when
// either fails.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zuno/core/ipc/command_description.hpp"
#include "zuno/core/ipc/command_table.hpp"

namespace zuno::core::ipc {

// A routed command: the name it is described under and the name the page invokes it by (the
// same for every command of this program).
struct RoutedCommand {
    std::string_view described_as;
    std::string_view invoked_as;
};

// The router's table as the check reads it, in the table's order.
std::vector<RoutedCommand> routing_table(std::span<const CommandSpec> table);

// The first fault as its tab-led report line, or nothing when the two agree:
//   "\tCommand '<name>' is registered multiple times. Remove the duplicate registration."
//   "\tCommand '<name>' is routed without a description. Describe it in its declaration."
std::optional<std::string> check_command_registry(std::span<const CommandDescription> descriptions,
                                                  std::span<const RoutedCommand> routed);

}  // namespace zuno::core::ipc
