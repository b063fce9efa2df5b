/*
 * Turns registered wire types into TypeScript text by walking each type expression recursively. A
 * record or choice definition normally goes to its writer with its own rules, nested expressions
 * come back through the same entry point, and references either name an exported type or write a
 * built-in one in place. The text travels with two flags, which tell the caller whether to add
 * parentheses or ` | null`. Names used, channel use and the first problem gather in the writer as
 * a side effect, so they are complete only once all the texts have been asked for.
 */
#include "type_text.hpp"

#include <fmt/format.h>

#include "ts_text.hpp"
#include "zuno/core/ipc/channel.hpp"

namespace zuno::bindings {

namespace wire = domain::wire;
using Form = wire::TypeSpec::Form;

namespace {

// A short text that fits in this many columns stays on one line.
constexpr std::size_t kOneLineWidth = 100;

std::string pad(std::size_t indent) {
    return std::string(indent, ' ');
}

TsType plain(std::string text) {
    return {std::move(text), false, false};
}

std::string number_kind(wire::Primitive kind) {
    switch (kind) {
        case wire::Primitive::I64:
            return "number /* i64 */";
        case wire::Primitive::U64:
            return "number /* u64 */";
        case wire::Primitive::Usize:
            return "number /* usize */";
        default:
            return "number";
    }
}

TsType primitive_text(wire::Primitive kind) {
    switch (kind) {
        case wire::Primitive::Bool:
            return plain("boolean");
        case wire::Primitive::Text:
            return plain("string");
        case wire::Primitive::Any:
            return plain("unknown");
        default:
            return plain(number_kind(kind));
    }
}

// `[]` and `&` bind tighter than `|`, so `string | null` must become `(string | null)` before
// either is added.
std::string as_element(const TsType& type) {
    return type.compound ? "(" + type.text + ")" : type.text;
}

bool is_one_line(const std::string& text) {
    return text.find('\n') == std::string::npos;
}

// Members, each with its documentation block, as `{ a: T; b: U }` when short and undocumented,
// else one member a line.
struct Member {
    std::string docs;  // a written JSDoc block, or empty
    std::string line;  // `key: type`, without the semicolon
};

// Builds the one-line form alongside the checks and drops it when a member has documentation,
// spans lines or makes the line too long. `lead` counts text already on the line: with `lead` 20
// and `indent` 0, 80 characters still fit and 81 do not.
std::string object_text(const std::vector<Member>& members, std::size_t indent, std::size_t lead) {
    if (members.empty()) {
        // An empty `{}` would accept nearly any value in TypeScript; this record type admits no
        // properties.
        return "Record<string, never>";
    }
    bool short_form = true;
    std::string one_line = "{ ";
    for (std::size_t i = 0; i < members.size(); ++i) {
        short_form = short_form && members[i].docs.empty() && is_one_line(members[i].line);
        one_line += (i == 0 ? "" : "; ") + members[i].line;
    }
    one_line += " }";
    if (short_form && lead + indent + one_line.size() <= kOneLineWidth) {
        return one_line;
    }
    std::string out = "{\n";
    for (const auto& member : members) {
        // A documentation block brings its own indent and closing line feed, so the padded member
        // starts a new line after it.
        out += member.docs + pad(indent + 2) + member.line + ";\n";
    }
    out += pad(indent) + "}";
    return out;
}

}  // namespace

// Both arguments are kept by reference and must outlive the writer.
TypeText::TypeText(const wire::TypeRegistry& types, const ExportNames& names)
    : types_(types), names_(names) {}

// Keeps the first problem, drops later ones, and returns a usable text so that callers need no
// error path. The result can look complete all the same, so `problem()` must be checked before it
// is used.
TsType TypeText::fail(std::string text) {
    if (!problem_) {
        problem_ = std::move(text);
    }
    return plain("unknown");
}

TsType TypeText::expression(const wire::TypeSpec& spec, std::size_t indent, std::string_view where,
                            const GenericBindings& generics) {
    switch (spec.form) {
        case Form::Primitive:
            return primitive_text(spec.primitive);
        case Form::Nothing:
            return {"null", false, true};
        case Form::Optional: {
            if (spec.args.size() != 1) {
                return fail(fmt::format("{}: an optional type without its inner type", where));
            }
            auto inner = expression(spec.args[0], indent, where, generics);
            // An inner type that already admits null is passed on unchanged, so an optional of an
            // optional string stays `string | null`.
            if (inner.nullable) {
                return inner;
            }
            return {inner.text + " | null", true, true};
        }
        case Form::Reference:
            return reference(spec, indent, where, generics);
        case Form::Generic: {
            // A bound parameter brings its flags along: with T bound to `string | null`, a list of
            // T becomes `(string | null)[]`. An unbound one is written by name, as in a generic
            // type's own declaration.
            if (auto bound = generics.find(spec.id); bound != generics.end()) {
                return bound->second;
            }
            if (!is_ts_identifier(spec.id)) {
                return fail(
                    fmt::format("{}: generic parameter `{}` is no identifier", where, spec.id));
            }
            return plain(spec.id);
        }
        case Form::Sequence: {
            if (spec.args.size() != 1) {
                return fail(fmt::format("{}: a list type without its element type", where));
            }
            auto element = expression(spec.args[0], indent, where, generics);
            // A fixed length repeats the element: length 3 of numbers gives `[number, number,
            // number]`, and length 0 gives `[]`. Commas separate the elements, so a union needs no
            // parentheses here.
            if (!spec.length) {
                return plain(as_element(element) + "[]");
            }
            std::string tuple = "[";
            for (std::size_t i = 0; i < *spec.length; ++i) {
                tuple += (i == 0 ? "" : ", ") + element.text;
            }
            return plain(tuple + "]");
        }
        case Form::Map: {
            if (spec.args.size() != 1) {
                return fail(fmt::format("{}: a map type without its value type", where));
            }
            return plain("Record<string, " +
                         expression(spec.args[0], indent, where, generics).text + ">");
        }
        case Form::Record:
            // Records and choices met inside an expression are written with no type-wide rules, so
            // such a choice is tagged externally and no type-wide rename applies.
            return object(spec.fields, {}, indent, where, generics);
        case Form::Choice:
            return choice(spec.variants, {}, indent, where, generics);
    }
    return fail(fmt::format("{}: a type expression of an unknown form", where));
}

TsType TypeText::reference(const wire::TypeSpec& spec, std::size_t indent, std::string_view where,
                           const GenericBindings& generics) {
    const auto* named = types_.find(spec.id);
    if (named == nullptr) {
        return fail(fmt::format("{}: refers to {}, which is not registered", where, spec.id));
    }
    // The arguments bound to the type's parameters, in the parameters' order.
    GenericBindings bound;
    for (const auto& parameter : named->generics) {
        const wire::TypeSpec* argument = nullptr;
        for (const auto& [name, value] : spec.generics) {
            if (name == parameter) {
                argument = &value;
            }
        }
        // Failing here ensures that every parameter is in `bound`, which the `at` lookup below
        // relies on.
        if (argument == nullptr) {
            return fail(fmt::format("{}: refers to {} without binding its parameter {}", where,
                                    spec.id, parameter));
        }
        // The argument is resolved with the caller's bindings, not the new ones, as its own
        // parameters belong to the scope where the reference stands.
        bound.emplace(parameter, expression(*argument, indent, where, generics));
    }
    if (spec.id == core::ipc::kChannelTypeId) {
        uses_channel_ = true;
        auto message = bound.find("TSend");
        if (message == bound.end()) {
            return fail(fmt::format("{}: the channel has no message type", where));
        }
        return plain(fmt::format("{}<{}>", kChannelName, message->second.text));
    }
    if (is_builtin_type(spec.id)) {
        // Written inline: the list as `T[]`, the text as `string`, the result by its tagging.
        if (auto known = check_type_rules(named->attributes, spec.id); !known) {
            return fail(known.error());
        }
        // A choice is written directly because `expression` would pass no rules on and the tagging
        // would be lost.
        if (named->definition.form == Form::Choice) {
            return choice(named->definition.variants, named->attributes, indent, spec.id, bound);
        }
        return expression(named->definition, indent, spec.id, bound);
    }
    const auto* name = names_.find(spec.id);
    if (name == nullptr) {
        return fail(fmt::format("{}: {} has no exported name", where, spec.id));
    }
    used_names_.insert(*name);
    if (named->generics.empty()) {
        return plain(*name);
    }
    std::string text = *name + "<";
    for (std::size_t i = 0; i < named->generics.size(); ++i) {
        text += (i == 0 ? "" : ", ") + bound.at(named->generics[i]).text;
    }
    return plain(text + ">");
}

TsType TypeText::definition(const wire::NamedTypeSpec& named, std::size_t lead) {
    const std::string where = named.module_path + "::" + named.name;
    if (auto known = check_type_rules(named.attributes, where); !known) {
        return fail(known.error());
    }
    // Placeholder and transparent are handled before the form is looked at, since either overrides
    // it. No bindings are passed from this method, so the type's own parameters appear by name.
    if (find_attribute(named.attributes, "placeholder")) {
        return plain("unknown");
    }
    if (find_attribute(named.attributes, "transparent")) {
        return expression(named.definition, 0, where);
    }
    switch (named.definition.form) {
        case Form::Record:
            return object(named.definition.fields, named.attributes, 0, where, {}, {}, lead);
        case Form::Choice:
            return choice(named.definition.variants, named.attributes, 0, where, {}, lead);
        default:
            return expression(named.definition, 0, where);
    }
}

TsType TypeText::object(const std::vector<wire::FieldSpec>& fields, const Attributes& rules,
                        std::size_t indent, std::string_view where, const GenericBindings& generics,
                        std::vector<std::string> leading, std::size_t lead) {
    std::vector<Member> members;
    for (auto& line : leading) {
        members.push_back({{}, std::move(line)});
    }
    for (const auto& field : fields) {
        // Rules are checked before a member can be skipped, so an unknown rule on an unwritten
        // field is still a problem.
        if (auto known = check_field_rules(field.attributes, where); !known) {
            return fail(known.error());
        }
        auto presence = field_presence(field, where);
        if (!presence) {
            return fail(presence.error());
        }
        if (*presence == Presence::Never) {
            continue;
        }
        auto key = field_wire_name(field, rules, where);
        if (!key) {
            return fail(key.error());
        }
        // An optional left out while absent is, when written, its inner value.
        const bool absent_left_out =
            *presence == Presence::WhenPresent && field.type.form == Form::Optional;
        // An optional string left out while absent gives `key?: string`; without the condition it
        // is `key: string | null`. An optional that lacks its inner type is passed whole, so that
        // `expression` reports it.
        const auto& type =
            absent_left_out && !field.type.args.empty() ? field.type.args[0] : field.type;
        auto text = expression(type, indent + 2, where, generics);
        if (field.nullable && !absent_left_out && !text.nullable) {
            text.text += " | null";
        }
        const bool optional = *presence != Presence::Always;
        members.push_back({jsdoc(field.docs, field.deprecation, pad(indent + 2)),
                           ts_property_key(*key) + (optional ? "?: " : ": ") + text.text});
    }
    return plain(object_text(members, indent, lead));
}

TsType TypeText::payload(const wire::VariantSpec& variant, std::size_t indent,
                         std::string_view where, const GenericBindings& generics) {
    switch (variant.payload) {
        case wire::VariantSpec::Payload::None:
            return plain({});
        case wire::VariantSpec::Payload::Named:
            return object(variant.named, variant.attributes, indent, where, generics);
        case wire::VariantSpec::Payload::Unnamed:
            break;
    }
    // Empty text marks a unit variant, and `variant` tests for it. Named fields never look like
    // one, as even an empty list of them gives `Record<string, never>`.
    if (variant.unnamed.empty()) {
        return plain({});
    }
    if (variant.unnamed.size() == 1) {
        return expression(variant.unnamed[0], indent, where, generics);
    }
    std::string tuple = "[";
    for (std::size_t i = 0; i < variant.unnamed.size(); ++i) {
        tuple +=
            (i == 0 ? "" : ", ") + expression(variant.unnamed[i], indent, where, generics).text;
    }
    return plain(tuple + "]");
}

TsType TypeText::variant(const wire::VariantSpec& variant, const std::string& wire_name,
                         const ChoiceTagging& tagging, std::size_t indent, std::string_view where,
                         const GenericBindings& generics) {
    const std::string literal = ts_string_literal(wire_name);
    auto content = payload(variant, indent, where, generics);
    const bool unit = content.text.empty();
    switch (tagging.kind) {
        // A unit variant is its name alone, `"stop"`; one with a payload becomes an object keyed
        // by the name, `{ move: number }`.
        case Tagging::External:
            if (unit) {
                return plain(literal);
            }
            return object({}, {}, indent, where, generics,
                          {ts_property_key(wire_name) + ": " + content.text});
        case Tagging::Internal: {
            std::string tag = ts_property_key(tagging.tag) + ": " + literal;
            // Named fields are written afresh with the tag as first member, giving one object such
            // as `{ kind: "move"; x: number }`; the payload text from above is not used.
            if (variant.payload == wire::VariantSpec::Payload::Named) {
                return object(variant.named, variant.attributes, indent, where, generics,
                              {std::move(tag)});
            }
            // For a unit variant the tag object is the whole text. A newtype is intersected with
            // it, and a union payload gets parentheses, as `&` binds tighter than `|`: `{ kind:
            // "a" } & (A | B)`.
            auto head = object({}, {}, indent, where, generics, {std::move(tag)});
            if (unit) {
                return head;
            }
            // A newtype's record members are written beside the tag.
            return {head.text + " & " + as_element(content), true, false};
        }
        case Tagging::Adjacent: {
            std::vector<std::string> members{ts_property_key(tagging.tag) + ": " + literal};
            // A unit variant has the tag only, `{ t: "stop" }`; others add the content, `{ t:
            // "move"; c: number }`.
            if (!unit) {
                members.push_back(ts_property_key(tagging.content) + ": " + content.text);
            }
            return object({}, {}, indent, where, generics, std::move(members));
        }
        case Tagging::Untagged:
            // A unit variant has nothing to tell it by and is written as null, flagged so that an
            // optional around the choice adds no second ` | null`.
            return unit ? TsType{"null", false, true} : content;
    }
    return fail(fmt::format("{}: a choice of an unknown tagging", where));
}

TsType TypeText::choice(const std::vector<wire::VariantSpec>& variants, const Attributes& rules,
                        std::size_t indent, std::string_view where, const GenericBindings& generics,
                        std::size_t lead) {
    if (variants.empty()) {
        return plain("never");
    }
    const auto tagging = choice_tagging(rules);
    std::vector<Member> members;
    bool nullable = false;
    bool short_form = true;
    std::string one_line;
    for (const auto& v : variants) {
        if (auto known = check_variant_rules(v.attributes, where); !known) {
            return fail(known.error());
        }
        auto name = variant_wire_name(v, rules, where);
        if (!name) {
            return fail(name.error());
        }
        auto text = variant(v, *name, tagging, indent + 2, where, generics);
        nullable = nullable || text.nullable;
        auto docs = jsdoc(v.docs, v.deprecation, pad(indent + 2));
        // Both texts are read before the `push_back` below moves them away.
        short_form = short_form && docs.empty() && is_one_line(text.text);
        one_line += (one_line.empty() ? "" : " | ") + text.text;
        members.push_back({std::move(docs), std::move(text.text)});
    }
    if (short_form && lead + indent + one_line.size() <= kOneLineWidth) {
        return {std::move(one_line), variants.size() > 1, nullable};
    }
    std::string out;
    for (const auto& member : members) {
        // Each member begins with a line feed, so the text starts below the declaration's head and
        // every variant gets a leading `|`. The result is marked compound even with one variant.
        out += "\n" + member.docs + pad(indent + 2) + "| " + member.line;
    }
    return {std::move(out), true, nullable};
}

}  // namespace zuno::bindings
