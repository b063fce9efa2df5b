#pragma once
// The registry description of wire types: type expressions (`TypeSpec`), named types
// (`NamedTypeSpec`) and the `TypeRegistry` that holds one entry per type identity. The
// descriptions are built from the same declarations the JSON writer and reader use.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuno::domain::wire {

enum class Primitive : std::uint8_t {
    Bool,
    I8,
    I16,
    I32,
    I64,
    U8,
    U16,
    U32,
    U64,
    Usize,
    F32,
    F64,
    Text,  // the primitive text kind (the definition of the built-in text type)
    Any,   // any JSON value
};
std::string_view primitive_name(Primitive kind);

// A serialisation rule recorded with a definition: a named entry with its value, e.g.
// {"rename_all.write", "camelCase"}, {"tag", "kind"}, {"skip_writing_if", "absent"}.
struct Attribute {
    std::string name;
    std::string value;
    bool operator==(const Attribute&) const = default;
};

struct Deprecation {
    std::string since;
    std::string note;
    bool operator==(const Deprecation&) const = default;
};

struct FieldSpec;
struct VariantSpec;

// A type expression.
struct TypeSpec {
    enum class Form : std::uint8_t {
        Primitive,  // `primitive`
        Nothing,    // the empty tuple
        Optional,   // `args[0]` or null
        Reference,  // the named type `id`, with `generics` bound, `inline_mark` for generators
        Generic,    // the generic parameter placeholder `id` ("T", "E", "TSend")
        Sequence,   // list of `args[0]` (fixed `length` when set): built-in list definitions
        Map,        // map from text to `args[0]`
        Record,     // `fields` in declaration order
        Choice,     // `variants` in declaration order
    };

    Form form = Form::Nothing;
    Primitive primitive = Primitive::Bool;
    std::string id;
    std::vector<std::pair<std::string, TypeSpec>> generics;
    bool inline_mark = false;
    std::vector<TypeSpec> args;
    std::optional<std::size_t> length;
    std::vector<FieldSpec> fields;
    std::vector<VariantSpec> variants;

    static TypeSpec of_primitive(Primitive kind);
    static TypeSpec nothing();
    static TypeSpec optional(TypeSpec inner);
    static TypeSpec reference(std::string id,
                              std::vector<std::pair<std::string, TypeSpec>> generics = {},
                              bool inline_mark = false);
    static TypeSpec generic(std::string name);
    static TypeSpec sequence(TypeSpec element, std::optional<std::size_t> length = std::nullopt);
    static TypeSpec map(TypeSpec value);

    bool operator==(const TypeSpec&) const;
};

struct FieldSpec {
    std::string declared_name;  // snake_case, as declared
    std::string wire_name;      // follows from the declared name and the rules (kept for readers)
    TypeSpec type;
    bool has_type = true;  // false: a skipped core-only member, described without a type
    std::string docs;
    std::optional<Deprecation> deprecation;
    std::vector<Attribute> attributes;
    bool nullable = false;
    bool operator==(const FieldSpec&) const = default;
};

struct VariantSpec {
    enum class Payload : std::uint8_t { None, Unnamed, Named };
    std::string declared_name;
    std::string wire_name;
    std::string docs;
    std::optional<Deprecation> deprecation;
    std::vector<Attribute> attributes;
    Payload payload = Payload::None;
    std::vector<TypeSpec> unnamed;  // Payload::Unnamed
    std::vector<FieldSpec> named;   // Payload::Named
    bool operator==(const VariantSpec&) const = default;
};

struct NamedTypeSpec {
    std::string name;
    std::string module_path;
    std::string docs;  // one stored line per source line, each keeping its leading space
    std::optional<Deprecation> deprecation;
    std::vector<std::string> generics;
    TypeSpec definition;
    std::vector<Attribute> attributes;
};

// Identities of the built-in named types.
inline constexpr std::string_view kListTypeId = "builtin::List";
inline constexpr std::string_view kTextTypeId = "builtin::String";
inline constexpr std::string_view kResultTypeId = "builtin::Result";
inline constexpr std::string_view kMapTypeId = "builtin::Map";

// One `NamedTypeSpec` per identity. A type's identity is its module path and name joined by
// "::". Registration happens once: a second registration of the same identity only makes a
// reference.
class TypeRegistry {
  public:
    bool contains(std::string_view id) const;
    const NamedTypeSpec* find(std::string_view id) const;
    // Reserves `id` before its definition is built, so a type that refers to itself (or a cycle)
    // registers once. Returns false when the id is already present.
    bool reserve(std::string id);
    void set(const std::string& id, NamedTypeSpec spec);
    // Identities in the order they were first registered.
    const std::vector<std::string>& order() const { return order_; }
    std::size_t size() const { return order_.size(); }

  private:
    std::map<std::string, NamedTypeSpec, std::less<>> types_;
    std::vector<std::string> order_;
};

// Text forms for tests and diagnostics: a type expression on one line ("optional i64",
// "List<T = zuno_domain::ids::EntryId> inline"), and a named type over several lines.
std::string describe(const TypeSpec& spec);
std::string describe(const NamedTypeSpec& spec);

// Builds the stored documentation text from source lines: each non-empty line gets its leading
// space, an empty line stays empty, lines are joined by a line feed.
std::string doc_text(std::initializer_list<std::string_view> lines);
std::string doc_text(std::span<const std::string_view> lines);

}  // namespace zuno::domain::wire
