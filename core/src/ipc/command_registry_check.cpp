#include "zuno/core/ipc/command_registry_check.hpp"

#include <set>

#include <fmt/format.h>

namespace zuno::core::ipc {

std::vector<RoutedCommand> routing_table(std::span<const CommandSpec> table) {
    std::vector<RoutedCommand> routed;
    routed.reserve(table.size());
    for (const auto& spec : table) {
        routed.push_back({spec.name, spec.name});
    }
    return routed;
}

std::optional<std::string> check_command_registry(std::span<const CommandDescription> descriptions,
                                                  std::span<const RoutedCommand> routed) {
    std::set<std::string_view, std::less<>> described;
    for (const auto& description : descriptions) {
        if (!described.insert(description.name).second) {
            return fmt::format(
                "\tCommand '{}' is registered multiple times. Remove the duplicate registration.",
                description.name);
        }
    }
    for (const auto& command : routed) {
        if (!described.contains(command.described_as)) {
            return fmt::format(
                "\tCommand '{}' is routed without a description. Describe it in its declaration.",
                command.invoked_as);
        }
    }
    return std::nullopt;
}

}  // namespace zuno::core::ipc
