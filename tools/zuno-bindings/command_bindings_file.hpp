#pragma once
// `command-bindings.ts`: one method per command, in byte order of the command names, whose
// positional parameters are the router's argument keys in declared order and whose promise
// answers the command's success side.
#include <expected>
#include <span>
#include <string>

#include "bindings_writer.hpp"
#include "export_names.hpp"

namespace zuno::bindings {

std::expected<std::string, std::string> command_bindings_file(
    const domain::wire::TypeRegistry& types, const ExportNames& names,
    std::span<const BoundCommand> commands);

}  // namespace zuno::bindings
