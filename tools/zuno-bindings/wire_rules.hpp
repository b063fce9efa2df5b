#pragma once
// The serialisation rules a named type, a field or a variant records as attributes, read back
// into what the written JSON looks like: wire names, which members are present, how a choice is
// tagged. A rule this reader does not know is refused, so a new rule cannot be dropped silently.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::bindings {

using Attributes = std::vector<domain::wire::Attribute>;

// The value of the attribute `name`, or null.
const std::string* find_attribute(const Attributes& attributes, std::string_view name);

// Refuses an attribute whose name is not one of `known`; `where` names the owner in the text.
std::expected<void, std::string> check_known(const Attributes& attributes,
                                             std::initializer_list<std::string_view> known,
                                             std::string_view where);

// The rules a named type may record, those a field may and those a variant may (its own and,
// for a variant with named fields, its record's).
std::expected<void, std::string> check_type_rules(const Attributes& attributes,
                                                  std::string_view where);
std::expected<void, std::string> check_field_rules(const Attributes& attributes,
                                                   std::string_view where);
std::expected<void, std::string> check_variant_rules(const Attributes& attributes,
                                                     std::string_view where);

// The key a field is written under: its own `rename.write`, else the owner's `rename_all.write`
// applied to the declared name, else the declared name. A stored wire name that disagrees is
// refused: the registry would contradict itself.
std::expected<std::string, std::string> field_wire_name(const domain::wire::FieldSpec& field,
                                                        const Attributes& owner,
                                                        std::string_view where);
// The name a variant is written as, by the same rules for variants.
std::expected<std::string, std::string> variant_wire_name(const domain::wire::VariantSpec& variant,
                                                          const Attributes& owner,
                                                          std::string_view where);

// Whether and when the core writes a field's key.
enum class Presence {
    Always,
    Never,         // skipped when writing (or a core-only member without a type)
    WhenPresent,   // left out while the optional is absent
    WhenNotEmpty,  // left out while the list is empty
};
std::expected<Presence, std::string> field_presence(const domain::wire::FieldSpec& field,
                                                    std::string_view where);

enum class Tagging { External, Internal, Adjacent, Untagged };
struct ChoiceTagging {
    Tagging kind = Tagging::External;
    std::string tag;
    std::string content;
};
ChoiceTagging choice_tagging(const Attributes& attributes);

}  // namespace zuno::bindings
