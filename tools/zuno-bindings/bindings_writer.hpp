#pragma once
// Writes the page's bindings from the command and type registry: `wire-types.ts` (one exported
// type per named wire type), `command-bindings.ts` (one method per command) and `events.ts` (each
// event's payload type). The same registry always gives the same bytes: types in the registry's
// order, commands and events in byte order of their names.
#include <expected>
#include <map>
#include <string>
#include <vector>

#include "zuno/core/ipc/command_description.hpp"
#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::bindings {

// A command with the keys the router reads its arguments under, one per argument in order.
struct BoundCommand {
    const core::ipc::CommandDescription& description;
    std::vector<std::string> keys;
};

struct BindingsSource {
    const domain::wire::TypeRegistry& types;
    // Event name → its payload's identity in `types`.
    const std::map<std::string, std::string, std::less<>>& events;
    std::vector<BoundCommand> commands;
};

struct GeneratedFile {
    std::string name;  // relative to the generated folder
    std::string text;
};

// The three files, or the first problem that keeps them from being written (two types of one
// name, an unknown rule or identity, a key count that differs from the arguments).
std::expected<std::vector<GeneratedFile>, std::string> write_bindings(const BindingsSource& source);

}  // namespace zuno::bindings
