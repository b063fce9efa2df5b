#pragma once
// TypeScript text of the registry's type expressions and definitions, by the rules each
// definition records: records as object types (wire names in declared order, nullable members
// as `T | null`, members left out under a condition as optional properties, members skipped on
// writing left out), choices by their tagging, transparent types as their inner type, the
// built-in types inline, every number kind as `number` (64-bit and size kinds marked in a
// comment), `Any` and placeholders as `unknown`, the framework channel as `Channel<T>`.
//
// One writer serves one output file: it remembers the exported names and whether the channel
// were used, for the file's imports, and the first problem met (an unknown identity, rule or
// form), after which its text is not to be written.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export_names.hpp"
#include "wire_rules.hpp"
#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::bindings {

struct TsType {
    std::string text;
    bool compound = false;  // a union or an intersection: parenthesised as a list element
    bool nullable = false;  // admits null already
};

// Generic parameter → the text bound to it, while a definition is written inline.
using GenericBindings = std::map<std::string, TsType, std::less<>>;

class TypeText {
  public:
    TypeText(const domain::wire::TypeRegistry& types, const ExportNames& names);

    // A type expression whose continuation lines are indented by `indent` spaces. `where`
    // names the owner in a problem's text.
    TsType expression(const domain::wire::TypeSpec& spec, std::size_t indent,
                      std::string_view where, const GenericBindings& generics = {});
    // The right-hand side of a named type's declaration, after `lead` characters of its head.
    TsType definition(const domain::wire::NamedTypeSpec& named, std::size_t lead);

    // Exported names the texts referred to, in byte order.
    const std::set<std::string>& used_names() const { return used_names_; }
    bool uses_channel() const { return uses_channel_; }
    const std::optional<std::string>& problem() const { return problem_; }

  private:
    TsType reference(const domain::wire::TypeSpec& spec, std::size_t indent, std::string_view where,
                     const GenericBindings& generics);
    // An object type: `leading` members (already written, e.g. a tag) first, then the fields
    // the core writes, keys by `rules`. A short one stays on one line when it fits after `lead`
    // characters.
    TsType object(const std::vector<domain::wire::FieldSpec>& fields, const Attributes& rules,
                  std::size_t indent, std::string_view where, const GenericBindings& generics,
                  std::vector<std::string> leading = {}, std::size_t lead = 0);
    TsType choice(const std::vector<domain::wire::VariantSpec>& variants, const Attributes& rules,
                  std::size_t indent, std::string_view where, const GenericBindings& generics,
                  std::size_t lead = 0);
    TsType variant(const domain::wire::VariantSpec& variant, const std::string& wire_name,
                   const ChoiceTagging& tagging, std::size_t indent, std::string_view where,
                   const GenericBindings& generics);
    // The variant's payload alone (fields as an object, one value, several as a tuple); empty
    // text for a unit variant.
    TsType payload(const domain::wire::VariantSpec& variant, std::size_t indent,
                   std::string_view where, const GenericBindings& generics);
    TsType fail(std::string text);

    const domain::wire::TypeRegistry& types_;
    const ExportNames& names_;
    std::set<std::string> used_names_;
    bool uses_channel_ = false;
    std::optional<std::string> problem_;
};

}  // namespace zuno::bindings
