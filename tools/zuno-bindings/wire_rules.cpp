/*
 * Interprets the rules recorded with types, fields and variants: the name a member is written
 * under, whether a field is written, and how a choice is tagged. Attribute lists are meant to be
 * checked against the known names first, because the later lookups ignore what they do not
 * recognise. Failures come back as text that begins with the owner's name, and nothing is kept
 * between calls.
 */
#include "wire_rules.hpp"

#include <array>
#include <optional>

#include <fmt/format.h>

#include "zuno/domain/wire/rename.hpp"

namespace zuno::bindings {

namespace wire = domain::wire;

namespace {

// `rename_rule` finds a stored rule by comparing its name with the names of these values, so a
// value missing from the list is reported as unknown. `None` is left out, since the absence of the
// attribute stands for it.
constexpr std::array kRenameRules = {
    wire::Rename::Lowercase, wire::Rename::Uppercase, wire::Rename::PascalCase,
    wire::Rename::CamelCase, wire::Rename::SnakeCase, wire::Rename::ScreamingSnakeCase,
    wire::Rename::KebabCase,
};

std::expected<wire::Rename, std::string> rename_rule(const Attributes& owner,
                                                     std::string_view where) {
    const auto* name = find_attribute(owner, "rename_all.write");
    if (name == nullptr) {
        return wire::Rename::None;
    }
    for (auto rule : kRenameRules) {
        if (wire::rename_rule_name(rule) == *name) {
            return rule;
        }
    }
    return std::unexpected(fmt::format("{}: unknown rename rule `{}`", where, *name));
}

// The written name from an own rename, else the owner's rule; checked against the stored one.
template <class Apply>
std::expected<std::string, std::string> written_name(const std::string& declared,
                                                     const std::string& stored,
                                                     const Attributes& own, const Attributes& owner,
                                                     std::string_view where, Apply apply) {
    std::string name;
    // An own rename wins and is taken literally, without the owner's rule being applied to it.
    if (const auto* renamed = find_attribute(own, "rename.write")) {
        name = *renamed;
    } else {
        auto rule = rename_rule(owner, where);
        if (!rule) {
            return std::unexpected(rule.error());
        }
        name = apply(*rule, declared);
    }
    // An empty stored name skips the check. Otherwise both must agree: if the rule turns
    // `max_size` into `maxSize` but `max_size` is stored, that is a problem rather than a silent
    // choice of one.
    if (!stored.empty() && stored != name) {
        return std::unexpected(
            fmt::format("{}: `{}` is recorded with the wire name `{}`, but its rules give `{}`",
                        where, declared, stored, name));
    }
    return name;
}

}  // namespace

// Returns the first match as a pointer into `attributes`, valid while that list lives unchanged.
// Flags such as `skip` are tested by the pointer alone, so an attribute with an empty value still
// counts as set.
const std::string* find_attribute(const Attributes& attributes, std::string_view name) {
    for (const auto& attribute : attributes) {
        if (attribute.name == name) {
            return &attribute.value;
        }
    }
    return nullptr;
}

// Stops at the first unknown name, and an empty list passes. Values are not looked at here; they
// are judged where they are used, such as the condition in `field_presence`.
std::expected<void, std::string> check_known(const Attributes& attributes,
                                             std::initializer_list<std::string_view> known,
                                             std::string_view where) {
    for (const auto& attribute : attributes) {
        bool found = false;
        for (auto name : known) {
            found = found || attribute.name == name;
        }
        if (!found) {
            return std::unexpected(fmt::format("{}: unknown rule `{}` = `{}`", where,
                                               attribute.name, attribute.value));
        }
    }
    return {};
}

std::expected<void, std::string> check_type_rules(const Attributes& attributes,
                                                  std::string_view where) {
    return check_known(attributes,
                       {"rename_all.write", "rename_all.read", "default", "deny_unknown_fields",
                        "write_order", "tag", "content", "untagged", "transparent", "placeholder"},
                       where);
}

std::expected<void, std::string> check_field_rules(const Attributes& attributes,
                                                   std::string_view where) {
    return check_known(attributes,
                       {"rename.write", "rename.read", "skip", "skip_writing", "skip_reading",
                        "skip_writing_if", "default", "type_marker"},
                       where);
}

// A variant may carry `rename_all.write` because its attributes act as the owner's rules for its
// named fields. Tagging belongs to the whole choice, so `tag` on a variant is reported as unknown.
std::expected<void, std::string> check_variant_rules(const Attributes& attributes,
                                                     std::string_view where) {
    return check_known(attributes,
                       {"rename.write", "rename.read", "rename_all.write", "rename_all.read",
                        "default", "deny_unknown_fields", "write_order"},
                       where);
}

std::expected<std::string, std::string> field_wire_name(const wire::FieldSpec& field,
                                                        const Attributes& owner,
                                                        std::string_view where) {
    return written_name(field.declared_name, field.wire_name, field.attributes, owner, where,
                        [](wire::Rename rule, const std::string& declared) {
                            return wire::apply_to_field(rule, declared);
                        });
}

// Differs from the field version in the function that applies the rule; `owner` is the choice's
// own attributes.
std::expected<std::string, std::string> variant_wire_name(const wire::VariantSpec& variant,
                                                          const Attributes& owner,
                                                          std::string_view where) {
    return written_name(variant.declared_name, variant.wire_name, variant.attributes, owner, where,
                        [](wire::Rename rule, const std::string& declared) {
                            return wire::apply_to_variant(rule, declared);
                        });
}

std::expected<Presence, std::string> field_presence(const wire::FieldSpec& field,
                                                    std::string_view where) {
    const auto& rules = field.attributes;
    // These tests come before the condition, so a skipped field's condition is not looked at.
    // `skip_reading` is not among them, as it leaves writing alone.
    if (!field.has_type || find_attribute(rules, "skip") || find_attribute(rules, "skip_writing") ||
        find_attribute(rules, "type_marker")) {
        return Presence::Never;
    }
    const auto* condition = find_attribute(rules, "skip_writing_if");
    if (condition == nullptr) {
        return Presence::Always;
    }
    if (*condition == "absent") {
        return Presence::WhenPresent;
    }
    // The property becomes optional, but unlike with `absent` its type is kept whole: a list of
    // strings gives `key?: string[]`.
    if (*condition == "empty") {
        return Presence::WhenNotEmpty;
    }
    return std::unexpected(fmt::format("{}: field `{}` is left out under an unknown condition `{}`",
                                       where, field.declared_name, *condition));
}

// `untagged` outranks a tag, and `content` counts only beside a `tag`. Tag `kind` alone gives
// internal tagging, `kind` with content `data` gives adjacent, and no tag gives external.
ChoiceTagging choice_tagging(const Attributes& attributes) {
    if (find_attribute(attributes, "untagged")) {
        return {Tagging::Untagged, {}, {}};
    }
    const auto* tag = find_attribute(attributes, "tag");
    if (tag == nullptr) {
        return {Tagging::External, {}, {}};
    }
    if (const auto* content = find_attribute(attributes, "content")) {
        return {Tagging::Adjacent, *tag, *content};
    }
    return {Tagging::Internal, *tag, {}};
}

}  // namespace zuno::bindings
