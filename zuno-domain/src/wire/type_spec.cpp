/*
 * Builds type descriptions, keeps the named ones in a registry, and prints them as readable text.
 * A description is a tree whose form says which members count: wrapped types sit in args, while
 * references and generics carry an id. Named types are pointed to by id and stored once in the
 * registry, which also records the order in which ids first appeared. Printing follows the tree
 * but does not look references up, so a type that refers to itself still prints in finite text.
 */
#include "zuno/domain/wire/type_spec.hpp"

#include <fmt/format.h>

namespace zuno::domain::wire {

std::string_view primitive_name(Primitive kind) {
    switch (kind) {
        case Primitive::Bool:
            return "bool";
        case Primitive::I8:
            return "i8";
        case Primitive::I16:
            return "i16";
        case Primitive::I32:
            return "i32";
        case Primitive::I64:
            return "i64";
        case Primitive::U8:
            return "u8";
        case Primitive::U16:
            return "u16";
        case Primitive::U32:
            return "u32";
        case Primitive::U64:
            return "u64";
        case Primitive::Usize:
            return "usize";
        case Primitive::F32:
            return "f32";
        case Primitive::F64:
            return "f64";
        case Primitive::Text:
            return "text";
        case Primitive::Any:
            return "any";
    }
    return "?";
}

TypeSpec TypeSpec::of_primitive(Primitive kind) {
    TypeSpec s;
    s.form = Form::Primitive;
    s.primitive = kind;
    return s;
}
// Relies on the default member values of TypeSpec standing for the nothing form.
TypeSpec TypeSpec::nothing() {
    return TypeSpec{};
}
// The wrapped type becomes the first entry of args, where describe() looks for it; sequence() and
// map() follow the same layout.
TypeSpec TypeSpec::optional(TypeSpec inner) {
    TypeSpec s;
    s.form = Form::Optional;
    s.args.push_back(std::move(inner));
    return s;
}
// The id should be one the registry knows, but this is not checked here. The generics pair each
// parameter name with the type put in its place.
TypeSpec TypeSpec::reference(std::string id, std::vector<std::pair<std::string, TypeSpec>> generics,
                             bool inline_mark) {
    TypeSpec s;
    s.form = Form::Reference;
    s.id = std::move(id);
    s.generics = std::move(generics);
    s.inline_mark = inline_mark;
    return s;
}
TypeSpec TypeSpec::generic(std::string name) {
    TypeSpec s;
    s.form = Form::Generic;
    s.id = std::move(name);
    return s;
}
TypeSpec TypeSpec::sequence(TypeSpec element, std::optional<std::size_t> length) {
    TypeSpec s;
    s.form = Form::Sequence;
    s.args.push_back(std::move(element));
    s.length = length;
    return s;
}
TypeSpec TypeSpec::map(TypeSpec value) {
    TypeSpec s;
    s.form = Form::Map;
    s.args.push_back(std::move(value));
    return s;
}

// Compares every member, whether or not the form uses it, and lists by position, so the same
// generics in another order make two specs unequal.
bool TypeSpec::operator==(const TypeSpec& o) const {
    return form == o.form && primitive == o.primitive && id == o.id && generics == o.generics &&
           inline_mark == o.inline_mark && args == o.args && length == o.length &&
           fields == o.fields && variants == o.variants;
}

bool TypeRegistry::contains(std::string_view id) const {
    return types_.find(id) != types_.end();
}

// Gives null for an unknown id. For an id that was reserved but not yet set, the pointer leads to
// an empty spec.
const NamedTypeSpec* TypeRegistry::find(std::string_view id) const {
    auto it = types_.find(id);
    return it == types_.end() ? nullptr : &it->second;
}

// Claims an id before its definition is ready. While that definition is being built, a nested
// request for the same type finds the id taken and can settle for a reference instead of recursing
// without end.
bool TypeRegistry::reserve(std::string id) {
    if (contains(id)) {
        return false;
    }
    // The copy for the order list has to be made first, as the next line moves the id away.
    order_.push_back(id);
    types_.emplace(std::move(id), NamedTypeSpec{});
    return true;
}

void TypeRegistry::set(const std::string& id, NamedTypeSpec spec) {
    auto it = types_.find(id);
    // Only an unknown id is added to the order list. Filling a reserved entry or replacing a
    // definition keeps its first position, so no id is listed twice.
    if (it == types_.end()) {
        order_.push_back(id);
        types_.emplace(id, std::move(spec));
    } else {
        it->second = std::move(spec);
    }
}

std::string doc_text(std::initializer_list<std::string_view> lines) {
    return doc_text(std::span<const std::string_view>(lines.begin(), lines.size()));
}

// Puts one space before each non-empty line and joins the lines with breaks: "a", "", "b" gives "
// a\n\n b".
std::string doc_text(std::span<const std::string_view> lines) {
    std::string out;
    // A separate flag is needed because the output is still empty after a leading empty line,
    // which must nevertheless be followed by a break.
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) {
            out += '\n';
        }
        first = false;
        if (!line.empty()) {
            out += ' ';
            out += line;
        }
    }
    return out;
}

namespace {

std::string attributes_text(const std::vector<Attribute>& attributes) {
    std::string out;
    for (const auto& a : attributes) {
        // The empty output doubles as the sign for the first attribute, which opens the bracket.
        // No attributes give an empty string, two give for example " [skip, default]".
        out += out.empty() ? " [" : ", ";
        // Flags with an empty value are shown by name alone, others as name=value.
        out += a.value.empty() ? a.name : fmt::format("{}={}", a.name, a.value);
    }
    if (!out.empty()) {
        out += ']';
    }
    return out;
}

std::string docs_text(const std::string& docs) {
    // Shown with the line breaks visible, so leading spaces and empty lines are checkable.
    std::string out = "\"";
    for (char c : docs) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes one line per field, such as: id (wire "id"): u32, nullable [default]. Docs follow on a
// line of their own, indented two spaces further.
void describe_fields(std::string& out, const std::vector<FieldSpec>& fields,
                     std::string_view indent) {
    for (const auto& f : fields) {
        out += fmt::format("{}{} (wire \"{}\"): {}{}{}\n", indent, f.declared_name, f.wire_name,
                           f.has_type ? describe(f.type) : "(no type)",
                           f.nullable ? ", nullable" : "", attributes_text(f.attributes));
        if (!f.docs.empty()) {
            out += fmt::format("{}  docs {}\n", indent, docs_text(f.docs));
        }
    }
}

}  // namespace

// Gives a one-line form and calls itself for nested types, so an optional list of text elements
// nests its parts in place. The at(0) calls throw if a wrapping form was built without its inner
// type.
std::string describe(const TypeSpec& spec) {
    using Form = TypeSpec::Form;
    switch (spec.form) {
        case Form::Primitive:
            return std::string(primitive_name(spec.primitive));
        case Form::Nothing:
            return "()";
        case Form::Optional:
            return "optional " + describe(spec.args.at(0));
        case Form::Reference: {
            std::string out = spec.id;
            if (!spec.generics.empty()) {
                out += '<';
                // Each argument is shown with its parameter name, as in <T = bool, E = text>.
                for (std::size_t i = 0; i < spec.generics.size(); ++i) {
                    out += fmt::format("{}{} = {}", i ? ", " : "", spec.generics[i].first,
                                       describe(spec.generics[i].second));
                }
                out += '>';
            }
            if (spec.inline_mark) {
                out += " inline";
            }
            return out;
        }
        case Form::Generic:
            return spec.id;
        case Form::Sequence:
            // A fixed length is added after a semicolon: [u8; 4] against [u8].
            return spec.length ? fmt::format("[{}; {}]", describe(spec.args.at(0)), *spec.length)
                               : fmt::format("[{}]", describe(spec.args.at(0)));
        case Form::Map:
            // Outer doubled braces print as single ones, so a map to i32 reads {text: i32}.
            return fmt::format("{{text: {}}}", describe(spec.args.at(0)));
        // Inline records and choices are only counted here; their members are listed by the
        // overload for named types.
        case Form::Record:
            return fmt::format("record of {} fields", spec.fields.size());
        case Form::Choice:
            return fmt::format("choice of {} variants", spec.variants.size());
    }
    return "?";
}

// Gives the full multi-line form: a header with generics and attributes, then deprecation, docs
// and the definition, each indented below it.
std::string describe(const NamedTypeSpec& spec) {
    std::string out = fmt::format("{} in {}", spec.name, spec.module_path);
    if (!spec.generics.empty()) {
        out += " generics";
        for (const auto& g : spec.generics) {
            out += ' ' + g;
        }
    }
    out += attributes_text(spec.attributes);
    out += '\n';
    if (spec.deprecation) {
        out += fmt::format("  deprecated since \"{}\": \"{}\"\n", spec.deprecation->since,
                           spec.deprecation->note);
    }
    if (!spec.docs.empty()) {
        out += fmt::format("  docs {}\n", docs_text(spec.docs));
    }
    // Records and choices are spread over several lines. Any other form fits on one, so a list
    // definition ends as "  = [T]".
    const TypeSpec& def = spec.definition;
    if (def.form == TypeSpec::Form::Record) {
        out += "  record\n";
        describe_fields(out, def.fields, "    ");
    } else if (def.form == TypeSpec::Form::Choice) {
        out += "  choice\n";
        for (const auto& v : def.variants) {
            out += fmt::format("    {} (wire \"{}\"){}", v.declared_name, v.wire_name,
                               attributes_text(v.attributes));
            // Unnamed payload types follow on the same line, as in: Ok (wire "Ok")(T).
            if (v.payload == VariantSpec::Payload::Unnamed) {
                out += '(';
                for (std::size_t i = 0; i < v.unnamed.size(); ++i) {
                    out += (i ? ", " : "") + describe(v.unnamed[i]);
                }
                out += ')';
            }
            out += '\n';
            if (!v.docs.empty()) {
                out += fmt::format("      docs {}\n", docs_text(v.docs));
            }
            // Named payload fields need lines of their own, so they come after the line break and
            // the variant's docs, indented below the variant.
            if (v.payload == VariantSpec::Payload::Named) {
                describe_fields(out, v.named, "      ");
            }
        }
    } else {
        out += "  = " + describe(def) + '\n';
    }
    return out;
}

}  // namespace zuno::domain::wire
