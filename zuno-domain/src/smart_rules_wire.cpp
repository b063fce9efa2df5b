// The wire declarations of the smart-rule documents: rules, groups, sorting, presets.
#include "zuno/domain/smart_rules.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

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

template <>
struct Declare<SortSpec> {
    static const auto& get() {
        static const auto d =
            record<SortSpec>("SortSpec", "zuno_domain::smart_rules")
                .doc({"How the matches are ordered and cut, and whether the list follows the "
                      "library."})
                .deny_unknown_fields()
                .defaults()
                .fields(field(&SortSpec::by, "by"), field(&SortSpec::dir, "dir"),
                        field(&SortSpec::limit, "limit")
                            .doc({"Keep only the first N matches (`None`: all of them)."}),
                        field(&SortSpec::live, "live")
                            .doc({"`true`: matched again whenever the playlist is read. `false`: "
                                  "a snapshot, taken when",
                                  "the rules are saved or refreshed."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SortSpec)

template <>
struct Declare<SmartRules> {
    static const auto& get() {
        static const auto d =
            record<SmartRules>("SmartRules", "zuno_domain::smart_rules")
                .doc({"A whole smart playlist definition."})
                .deny_unknown_fields()
                .fields(field(&SmartRules::version, "version"), field(&SmartRules::match, "match"),
                        field(&SmartRules::rules, "rules"), field(&SmartRules::sort, "sort"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SmartRules)

template <>
struct Declare<Preset> {
    static const auto& get() {
        static const auto d =
            record<Preset>("Preset", "zuno_domain::smart_rules")
                .doc({"A ready-made smart playlist: `key` names its translated title in the UI."})
                .fields(field(&Preset::key, "key"), field(&Preset::rules, "rules"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Preset)

}  // namespace zuno::domain::wire
