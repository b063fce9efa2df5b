#pragma once
// `wire-types.ts`: one exported type per named type of the registry, in the registry's order.
#include <expected>
#include <string>

#include "export_names.hpp"
#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::bindings {

std::expected<std::string, std::string> wire_types_file(const domain::wire::TypeRegistry& types,
                                                        const ExportNames& names);

}  // namespace zuno::bindings
