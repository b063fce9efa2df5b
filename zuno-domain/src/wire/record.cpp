/*
 * Turns the marks on a record and its fields into the descriptions kept in type specs, and adds
 * finished members to a JSON object. Options become name and value attributes, with an empty value
 * for plain flags. The order of the checks fixes the order of the attributes.
 */
#include "zuno/domain/wire/record.hpp"

#include <algorithm>

namespace zuno::domain::wire {

FieldSpec describe_field(const FieldMarks& field, const std::string& wire_name,
                         std::optional<TypeSpec> type, bool optional_member) {
    FieldSpec spec;
    spec.declared_name = std::string(field.declared);
    spec.wire_name = wire_name;
    if (type) {
        spec.type = std::move(*type);
    }
    // Follows the untyped mark and not whether a type was passed in.
    spec.has_type = !field.untyped;
    spec.docs = field.docs;
    // An explicit mark makes the field nullable in any case; an optional member does so only if
    // the field is typed.
    spec.nullable = field.nullable_mark || (!field.untyped && optional_member);
    if (!field.explicit_wire.empty()) {
        spec.attributes.push_back({"rename.write", field.explicit_wire});
        spec.attributes.push_back({"rename.read", field.explicit_wire});
    }
    // Skipping in both directions is folded into a single "skip", so the three skip attributes
    // exclude each other.
    if (field.skip_writing && field.skip_reading) {
        spec.attributes.push_back({"skip", ""});
    } else if (field.skip_writing) {
        spec.attributes.push_back({"skip_writing", ""});
    } else if (field.skip_reading) {
        spec.attributes.push_back({"skip_reading", ""});
    }
    if (field.omit_when_absent) {
        spec.attributes.push_back({"skip_writing_if", "absent"});
    }
    if (field.omit_when_empty) {
        spec.attributes.push_back({"skip_writing_if", "empty"});
    }
    if (field.default_when_missing) {
        spec.attributes.push_back({"default", ""});
    }
    return spec;
}

std::vector<Attribute> record_attributes(const RecordInfo& info) {
    std::vector<Attribute> out;
    if (info.rename != Rename::None) {
        out.push_back({"rename_all.write", std::string(rename_rule_name(info.rename))});
        out.push_back({"rename_all.read", std::string(rename_rule_name(info.rename))});
    }
    if (info.has_defaults) {
        out.push_back({"default", ""});
    }
    if (info.deny_unknown) {
        out.push_back({"deny_unknown_fields", ""});
    }
    if (info.sorted_keys) {
        out.push_back({"write_order", "sorted"});
    }
    return out;
}

void append_members(std::vector<std::pair<std::string, Json>> members, bool sorted, Json& out) {
    if (sorted) {
        // Keys are ordered by byte value, "B" before "a". The stable sort keeps equal keys in
        // their given order, so the last one still wins in the assignment below.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (auto& [key, json] : members) {
        out[key] = std::move(json);
    }
}

}  // namespace zuno::domain::wire
