#pragma once
// The bindings' description of the event payload types: each type description becomes a named
// type of the type registry, registered once under its identity.
#include <string>

#include "zuno/core/ipc/events/type_description.hpp"
#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::core::ipc::events {

// The registry identity of a described type: its module path and name joined by "::".
std::string payload_type_id(const TypeDescription& description);

// Registers the described type, and every type its fields or wrapped value refer to, once, and
// returns the reference to it. A record keeps its fields in order with their wire keys and its
// rename rule, a nullable field is typed as optional; an empty payload is described as nothing
// (it writes null); an enumeration as a choice of its values; a wrapper as transparent over its
// wrapped type. A field or wrapped type that names no known type is a programming error.
domain::wire::TypeSpec register_payload_type(domain::wire::TypeRegistry& registry,
                                             const TypeDescription& description);

}  // namespace zuno::core::ipc::events
