/*
 * Runs three writers in turn over one registry and stops at the first failure, so a caller gets
 * either every text or a single error, never a partial set.
 */
#include "bindings_writer.hpp"

#include "command_bindings_file.hpp"
#include "events_file.hpp"
#include "export_names.hpp"
#include "wire_types_file.hpp"

namespace zuno::bindings {

std::expected<std::vector<GeneratedFile>, std::string> write_bindings(
    const BindingsSource& source) {
    // Settled before any text is written, because all three writers take this same table to name
    // types.
    auto names = ExportNames::of(source.types);
    if (!names) {
        return std::unexpected(names.error());
    }
    auto types = wire_types_file(source.types, *names);
    if (!types) {
        return std::unexpected(types.error());
    }
    auto commands = command_bindings_file(source.types, *names, source.commands);
    if (!commands) {
        return std::unexpected(commands.error());
    }
    auto events = events_file(source.types, *names, source.events);
    if (!events) {
        return std::unexpected(events.error());
    }
    // `command_bindings_file` imports its types from `./wire-types`, so renaming the first file
    // here means changing that import too.
    return std::vector<GeneratedFile>{{"wire-types.ts", std::move(*types)},
                                      {"command-bindings.ts", std::move(*commands)},
                                      {"events.ts", std::move(*events)}};
}

}  // namespace zuno::bindings
