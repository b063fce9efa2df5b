/*
 * Reads, writes and describes values that are one of a fixed list of named variants, with the
 * variant's index as the common currency. The constructor works out the wire names and their
 * quoted JSON text once; reading then searches those names, while writing looks them up by index.
 * Free readers serve callers that hold their own name lists and share one matching routine with
 * the class. A failed read returns an error text and leaves the caller's index untouched.
 */
#include "zuno/domain/wire/choice.hpp"

#include <cstdlib>

#include <fmt/format.h>

namespace zuno::domain::wire {

namespace {

std::span<const std::string_view> variant_names_view(std::span<const std::string_view> names) {
    return names;
}
// The pair of overloads lets match_name treat both name containers alike. The views borrow from
// the strings in the vector and are valid only as long as it is unchanged.
std::vector<std::string_view> variant_names_view(const std::vector<std::string>& names) {
    return names_view(names);
}

// Compares exactly, case included, and takes the first match, so a repeated name always resolves
// to its lowest index. The view list is built only on failure, for the error text.
template <class Names>
ReadStatus match_name(const std::string& text, const Names& names, std::size_t& index) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            index = i;
            return {};
        }
    }
    const auto views = variant_names_view(names);
    return std::unexpected(unknown_variant(text, views));
}

// Accepts a variant either as a plain string or as a map with that name as its single key and null
// as the value: "asc" and {"asc": null} give the same index. An empty map or one with two keys is
// refused.
template <class Names>
ReadStatus read_name_or_single_key(const Value& in, const Names& names, std::string_view expected,
                                   std::size_t& index) {
    if (in.kind() == Value::Kind::String) {
        return match_name(in.as_string(), names, index);
    }
    if (in.kind() == Value::Kind::Object) {
        const Object& members = in.as_object();
        if (members.size() != 1) {
            return std::unexpected(invalid_value_text("map", "map with a single key"));
        }
        // The name is checked before the payload, so an unknown key holding a number is reported
        // as an unknown variant and not as a wrong type.
        auto status = match_name(members.front().first, names, index);
        if (!status) {
            return status;
        }
        if (!members.front().second.is_null()) {
            return std::unexpected(invalid_type(members.front().second, "unit"));
        }
        return {};
    }
    return std::unexpected(invalid_type(in, expected));
}

}  // namespace

ReadStatus read_variant_name(const Value& in, const std::vector<std::string>& names,
                             std::string_view expected, std::size_t& index) {
    return read_name_or_single_key(in, names, expected, index);
}

ReadStatus read_variant_name(const Value& in, std::span<const std::string_view> names,
                             std::string_view expected, std::size_t& index) {
    return read_name_or_single_key(in, names, expected, index);
}

// Stricter than read_variant_name: only a string will do, and the single-key map form is an
// invalid type here.
ReadStatus read_variant_identifier(const Value& in, const std::vector<std::string>& names,
                                   std::size_t& index) {
    if (in.kind() != Value::Kind::String) {
        return std::unexpected(invalid_type(in, "variant identifier"));
    }
    return match_name(in.as_string(), names, index);
}

ChoiceCore::ChoiceCore(std::string name, std::string module_path, std::string docs, Rename rename,
                       std::vector<Variant> variants)
    : name_(std::move(name))
    , module_path_(std::move(module_path))
    , docs_(std::move(docs))
    , rename_(rename)
    , variants_(std::move(variants)) {
    // Both lists stay parallel to variants_, which lets one index address all three.
    wire_.reserve(variants_.size());
    quoted_.reserve(variants_.size());
    for (const auto& v : variants_) {
        // An explicit wire name wins over the rename rule. With SnakeCase a declared "FooBar"
        // becomes "foo_bar", unless the variant brings its own name.
        wire_.push_back(v.explicit_wire.empty() ? apply_to_variant(rename_, v.declared)
                                                : v.explicit_wire);
        // An empty wire name is stored as null, so write_text gives the same result as write().
        quoted_.push_back(wire_.back().empty() ? std::string("null")
                                               : quoted_json_string(wire_.back()));
    }
}

// An index past the end gives an empty view, which write() turns into JSON null.
std::string_view ChoiceCore::wire_name(std::size_t index) const {
    return index < wire_.size() ? std::string_view(wire_[index]) : std::string_view();
}

std::optional<std::size_t> ChoiceCore::from_wire(std::string_view name) const {
    for (std::size_t i = 0; i < wire_.size(); ++i) {
        if (wire_[i] == name) {
            return i;
        }
    }
    return std::nullopt;
}

Json ChoiceCore::write(std::size_t index) const {
    auto name = wire_name(index);
    return name.empty() ? Json(nullptr) : Json(std::string(name));
}

void ChoiceCore::write_text(std::size_t index, std::string& out) const {
    if (index < quoted_.size()) {
        out += quoted_[index];
    } else {
        append_json_null(out);
    }
}

ReadStatus ChoiceCore::read(const Value& in, std::size_t& index) const {
    return read_variant_name(in, wire_, "string or map", index);
}

TypeSpec ChoiceCore::spec(TypeRegistry& r) const {
    const std::string id = module_path_ + "::" + name_;
    // reserve() succeeds only for the first caller and leaves an empty entry under the id, which
    // set() below must fill. Later calls skip the work and just return the reference.
    if (r.reserve(id)) {
        NamedTypeSpec named;
        named.name = name_;
        named.module_path = module_path_;
        named.docs = docs_;
        if (rename_ != Rename::None) {
            named.attributes.push_back(
                {"rename_all.write", std::string(rename_rule_name(rename_))});
            named.attributes.push_back({"rename_all.read", std::string(rename_rule_name(rename_))});
        }
        named.definition.form = TypeSpec::Form::Choice;
        for (std::size_t i = 0; i < variants_.size(); ++i) {
            VariantSpec v;
            v.declared_name = variants_[i].declared;
            v.wire_name = wire_[i];
            v.docs = variants_[i].docs;
            if (!variants_[i].explicit_wire.empty()) {
                v.attributes.push_back({"rename.write", variants_[i].explicit_wire});
                v.attributes.push_back({"rename.read", variants_[i].explicit_wire});
            }
            named.definition.variants.push_back(std::move(v));
        }
        r.set(id, std::move(named));
    }
    return TypeSpec::reference(id);
}

// Does not return: the problem goes to stderr and the process ends.
void abort_on_bad_description(std::string_view type_name, std::string_view problem) {
    fmt::print(stderr, "wire description of {}: {}\n", type_name, problem);
    std::abort();
}

}  // namespace zuno::domain::wire
