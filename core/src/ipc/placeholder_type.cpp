/*
 * Gives a type a named wire declaration that accepts any value, and refuses to read such a type
 * from input.
 */
#include "zuno/core/ipc/placeholder_type.hpp"

#include <fmt/format.h>

#include "zuno/domain/wire/errors.hpp"

namespace zuno::core::ipc {

namespace wire = domain::wire;

wire::TypeSpec placeholder_type_spec(wire::TypeRegistry& r, std::string_view name,
                                     std::string_view module_path) {
    std::string id = fmt::format("{}::{}", module_path, name);
    // The definition is built only when reserve returns true; otherwise the call just hands back a
    // reference to the same id, such as "a::b" for path "a" and name "b".
    if (r.reserve(id)) {
        wire::NamedTypeSpec named;
        named.name = std::string(name);
        named.module_path = std::string(module_path);
        named.definition = wire::TypeSpec::of_primitive(wire::Primitive::Any);
        named.attributes.push_back({std::string(kPlaceholderMark), "true"});
        r.set(id, std::move(named));
    }
    return wire::TypeSpec::reference(std::move(id));
}

wire::ReadStatus refuse_placeholder(const wire::Value& in, std::string_view name) {
    return std::unexpected(wire::invalid_type(in, fmt::format("{}, which is not read yet", name)));
}

}  // namespace zuno::core::ipc
