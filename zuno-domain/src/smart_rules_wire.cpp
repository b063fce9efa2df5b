// The wire declarations of the smart-rule documents: sorting, the document, presets.
#include "zuno/domain/smart_rules.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Describes the outer layers of a smart playlist: how matches are sorted and cut, the document
// that joins this to the rule list, and a preset that wraps a document under a key. Each
// description is built once, on the first get() call, and shared by reference. SortSpec and
// SmartRules refuse unknown keys, while Preset does not ask for that.
template <>
struct Declare<SortSpec> {
    static const auto& get() {
        // Declared with defaults, unlike the document around it, so a sort block may leave out
        // keys.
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
        // The version travels as an ordinary field, so decoding does not judge it; validate_rules
        // is what refuses anything other than 1.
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
