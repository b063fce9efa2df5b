/*
 * Turns the hand-kept payload descriptions into entries of the type registry. A description is
 * registered under its module and name, and the types its fields mention are resolved by their
 * bindings names and registered along the way. The caller gets a reference to the entry, not the
 * definition, however often it asks.
 */
#include "zuno/core/ipc/events/payload_type_registration.hpp"

#include <fmt/format.h>

#include "ipc/events/bindings_type_names.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"
#include "zuno/core/ipc/programming_error.hpp"

namespace zuno::core::ipc::events {
namespace {

namespace wire = domain::wire;
using wire::TypeSpec;

// An unknown name here is a mistake in the description itself, so it is raised as a programming
// error that names the owning type. The dereference below relies on that call not returning.
TypeSpec referred_type(wire::TypeRegistry& registry, const TypeDescription& owner,
                       std::string_view bindings_name) {
    auto spec = register_bindings_type(registry, bindings_name);
    if (!spec) {
        programming_error(kEventsTarget, fmt::format("{} refers to the unknown bindings type {}",
                                                     owner.type_name, bindings_name));
    }
    return std::move(*spec);
}

std::string docs_of(const std::vector<std::string_view>& lines) {
    // The lines keep the space after their comment marker already.
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes before each line but the first, so two lines give one `\n` between them
        // and none at the end. An empty list gives an empty text.
        if (i > 0) {
            out += '\n';
        }
        out += lines[i];
    }
    return out;
}

std::vector<wire::FieldSpec> record_fields(wire::TypeRegistry& registry,
                                           const TypeDescription& description) {
    std::vector<wire::FieldSpec> out;
    for (const auto& f : description.fields) {
        wire::FieldSpec spec;
        spec.declared_name = std::string(f.name);
        spec.wire_name = std::string(f.wire_key);
        // The described type is resolved first and wrapped afterwards: a nullable `i64` becomes an
        // optional of I64, and the `nullable` flag is set beside it. Descriptions therefore name
        // the bare type and leave the optional to the flag.
        spec.type = referred_type(registry, description, f.type);
        if (f.nullable) {
            spec.type = TypeSpec::optional(std::move(spec.type));
        }
        spec.nullable = f.nullable;
        spec.docs = std::string(f.doc);
        out.push_back(std::move(spec));
    }
    return out;
}

// For an enum, `fields` holds the values: their name, wire key and doc are used, and the type and
// the nullable flag are not looked at.
std::vector<wire::VariantSpec> choice_variants(const TypeDescription& description) {
    std::vector<wire::VariantSpec> out;
    for (const auto& value : description.fields) {
        wire::VariantSpec spec;
        spec.declared_name = std::string(value.name);
        spec.wire_name = std::string(value.wire_key);
        spec.docs = std::string(value.doc);
        out.push_back(std::move(spec));
    }
    return out;
}

}  // namespace

// The id joins module and type name with `::`, so types of the same name in two modules stay
// apart.
std::string payload_type_id(const TypeDescription& description) {
    return fmt::format("{}::{}", description.module_path, description.type_name);
}

TypeSpec register_payload_type(wire::TypeRegistry& registry, const TypeDescription& description) {
    const std::string id = payload_type_id(description);
    // The id is claimed before the definition is built, and building it may register further
    // types. The definition is stored at the end of the block, once it is complete.
    if (registry.reserve(id)) {
        wire::NamedTypeSpec named;
        named.name = std::string(description.type_name);
        named.module_path = std::string(description.module_path);
        named.docs = docs_of(description.doc);
        // Without a rename rule the entry carries no rename attributes at all, instead of empty
        // ones.
        if (!description.rename_rule.empty()) {
            named.attributes.push_back({"rename_all.write", std::string(description.rename_rule)});
            named.attributes.push_back({"rename_all.read", std::string(description.rename_rule)});
        }
        switch (description.shape) {
            case PayloadShape::Record:
                named.definition.form = TypeSpec::Form::Record;
                named.definition.fields = record_fields(registry, description);
                break;
            case PayloadShape::Empty:
                named.definition = TypeSpec::nothing();
                break;
            case PayloadShape::Enum:
                named.definition.form = TypeSpec::Form::Choice;
                named.definition.variants = choice_variants(description);
                break;
            // A wrapper has no fields of its own: its definition is the type expression of the
            // value it wraps, and the attribute marks it as such.
            case PayloadShape::Wrapper:
                named.attributes.push_back({"transparent", ""});
                named.definition = referred_type(registry, description, description.wraps);
                break;
        }
        registry.set(id, std::move(named));
    }
    return TypeSpec::reference(id);
}

}  // namespace zuno::core::ipc::events
