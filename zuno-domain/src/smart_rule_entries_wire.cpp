// The wire declarations of a smart-rule document's entries: values, rules, groups, nodes.
#include "zuno/domain/smart_rules.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Describes the parts a smart-rule list is made of, from the inside out: a value, a rule holding a
// field, an operator and a value, a group of rules, and a node that is either a rule or a group.
// Each get() builds its description once and returns the same object from then on. These
// descriptions fix only the shape; whether an operator suits its field is left to check_rule.
template <>
struct Declare<RuleValue> {
    static const auto& get() {
        static const auto d =
            tagged<RuleValue>("RuleValue", "zuno_domain::smart_rules")
                .doc({"The value of a rule. Which shape is allowed depends on the field and the "
                      "operator."})
                .untagged()
                .alternatives(
                    newtype_alt<bool>("Bool"), newtype_alt<std::int64_t>("Int"),
                    newtype_alt<std::string>("Text"),
                    newtype_alt<std::array<std::int64_t, 2>>("Range").doc({"`[low, high]`."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_CODEC(RuleValue)

template <>
struct Declare<Rule> {
    static const auto& get() {
        // Unknown keys are refused here, so a misspelt "value" is an error and does not pass as a
        // rule without one.
        static const auto d =
            record<Rule>("Rule", "zuno_domain::smart_rules")
                .deny_unknown_fields()
                .fields(
                    field(&Rule::field, "field"), field(&Rule::op, "op"),
                    field(&Rule::value, "value").doc({"Absent for \"is set\" / \"is not set\"."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Rule)

template <>
struct Declare<Group> {
    static const auto& get() {
        static const auto d =
            record<Group>("Group", "zuno_domain::smart_rules")
                .doc({"A nested group: rules only, no further nesting."})
                .deny_unknown_fields()
                .fields(field(&Group::match, "match"), field(&Group::rules, "rules"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Group)

template <>
struct Declare<Node> {
    static const auto& get() {
        // A node names its own alternative in a "type" key, and the snake-case rule turns the
        // listed names into "rule" and "group".
        static const auto d =
            tagged<Node>("Node", "zuno_domain::smart_rules")
                .doc({"An entry of the top-level rule list."})
                .rename_all(Rename::SnakeCase)
                .internal_tag("type")
                .alternatives(newtype_alt<Rule>("Rule"), newtype_alt<Group>("Group"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_CODEC(Node)

}  // namespace zuno::domain::wire
