/*
 * Builds references to the string, list and result types, first putting a definition in the
 * registry when the id is still free. The definitions speak of their type parameters by name and
 * each reference supplies the concrete types, so one registered entry serves every element or
 * error type.
 */
#include "zuno/domain/wire/codec.hpp"

namespace zuno::domain::wire {

namespace {

void register_builtin(TypeRegistry& r, std::string_view id, std::string name,
                      std::vector<std::string> generics, TypeSpec definition) {
    // An entry already present stays as it is; set() would replace it.
    if (r.contains(id)) {
        return;
    }
    NamedTypeSpec spec;
    spec.name = std::move(name);
    spec.module_path = "builtin";
    spec.generics = std::move(generics);
    spec.definition = std::move(definition);
    r.set(std::string(id), std::move(spec));
}

}  // namespace

TypeSpec text_type_spec(TypeRegistry& r) {
    register_builtin(r, kTextTypeId, "String", {}, TypeSpec::of_primitive(Primitive::Text));
    return TypeSpec::reference(std::string(kTextTypeId));
}

TypeSpec list_type_spec(TypeRegistry& r, TypeSpec element) {
    register_builtin(r, kListTypeId, "List", {"T"}, TypeSpec::sequence(TypeSpec::generic("T")));
    // The key "T" has to match the generic name used in the definition above.
    return TypeSpec::reference(std::string(kListTypeId), {{"T", std::move(element)}}, true);
}

TypeSpec result_type_spec(TypeRegistry& r, TypeSpec ok, TypeSpec err) {
    // Tested here as well as in register_builtin, so the two variants are not built again on later
    // calls.
    if (!r.contains(kResultTypeId)) {
        TypeSpec choice;
        choice.form = TypeSpec::Form::Choice;
        VariantSpec ok_variant;
        ok_variant.declared_name = ok_variant.wire_name = "Ok";
        ok_variant.payload = VariantSpec::Payload::Unnamed;
        ok_variant.unnamed.push_back(TypeSpec::generic("T"));
        VariantSpec err_variant;
        err_variant.declared_name = err_variant.wire_name = "Err";
        err_variant.payload = VariantSpec::Payload::Unnamed;
        err_variant.unnamed.push_back(TypeSpec::generic("E"));
        choice.variants = {std::move(ok_variant), std::move(err_variant)};
        register_builtin(r, kResultTypeId, "Result", {"T", "E"}, std::move(choice));
    }
    return TypeSpec::reference(std::string(kResultTypeId),
                               {{"T", std::move(ok)}, {"E", std::move(err)}});
}

}  // namespace zuno::domain::wire
