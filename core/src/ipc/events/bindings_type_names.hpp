#pragma once
// The types the event payloads name by their bindings names ("i64", "String", "ScanPhase",
// "Vec<AudioDeviceDto>"), each registered through its own description.
#include <optional>
#include <string_view>

#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::core::ipc::events {

// Registers the named type once and returns its type expression; nullopt for a name that no
// payload may refer to.
std::optional<domain::wire::TypeSpec> register_bindings_type(domain::wire::TypeRegistry& registry,
                                                             std::string_view bindings_name);

}  // namespace zuno::core::ipc::events
