/*
 * Turns a smart-rule document into two texts for storage and back again. Writing splits off the
 * sort into its own text; reading parses both texts, puts the document together and validates it
 * before handing it out. The field declaration between the two store blocks serves both
 * directions, so its keys are the stored format.
 */
#include "zuno/store/stored_rules.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::store {

namespace {

// The shape of the rules text: the document without its sort, which lives in the other text.
struct StoredRules {
    std::uint32_t version = 1;
    domain::Match match = domain::Match::All;
    std::vector<domain::Node> rules;
};

constexpr std::size_t kTextReserve = 128;

StoreError unreadable() {
    return StoreError::rules(domain::SmartRulesError{domain::SmartRulesError::Kind::Unreadable});
}

}  // namespace

}  // namespace zuno::store

namespace zuno::domain::wire {

// Declared ahead of the two functions below, since a specialisation must be visible before the
// first use that would instantiate the template.
template <>
struct Declare<store::StoredRules> {
    static const auto& get() {
        static const auto d = record<store::StoredRules>("StoredRules", "zuno_store::smart")
                                  .deny_unknown_fields()
                                  .fields(field(&store::StoredRules::version, "version"),
                                          field(&store::StoredRules::match, "match"),
                                          field(&store::StoredRules::rules, "rules"));
        return d;
    }
};

}  // namespace zuno::domain::wire

namespace zuno::store {

std::expected<StoredRulesTexts, StoreError> serialize_stored_rules(
    const domain::SmartRules& rules) {
    // The declaration's text writer appends straight to the buffers; it cannot fail.
    StoredRulesTexts texts;
    // Only a capacity hint; a longer text grows the string as usual.
    texts.rules_json.reserve(kTextReserve);
    texts.sort_json.reserve(kTextReserve);
    const StoredRules stored{rules.version, rules.match, rules.rules};
    domain::wire::append_wire_json(texts.rules_json, stored);
    domain::wire::append_wire_json(texts.sort_json, rules.sort);
    return texts;
}

std::expected<domain::SmartRules, StoreError> deserialize_stored_rules(std::string_view rules_json,
                                                                       std::string_view sort_json) {
    auto stored = domain::wire::read_json_text<StoredRules>(rules_json);
    if (!stored) {
        return std::unexpected(unreadable());
    }
    auto sort = domain::wire::read_json_text<domain::SortSpec>(sort_json);
    if (!sort) {
        return std::unexpected(unreadable());
    }
    domain::SmartRules rules{stored->version, stored->match, std::move(stored->rules), *sort};
    // A document can parse and still fail here; the caller then gets the validator's own error,
    // where a text that does not parse gives Unreadable.
    if (auto valid = domain::validate_rules(rules); !valid) {
        return std::unexpected(StoreError::rules(valid.error()));
    }
    return rules;
}

}  // namespace zuno::store
