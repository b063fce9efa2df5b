#pragma once
// The stored form of a smart playlist's rules: the two compact JSON texts of its `playlists`
// row, `rules_json` (version, match, rules) and `sort_json` (by, dir, limit, live). The same
// rules always give the same bytes, and reading what was written and writing it again gives
// them back unchanged.
#include <expected>
#include <string>
#include <string_view>

#include "zuno/domain/smart_rules.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {

struct StoredRulesTexts {
    std::string rules_json;
    std::string sort_json;
    bool operator==(const StoredRulesTexts&) const = default;
};

// Writes each text in one pass, with no JSON tree. Does not validate: callers run
// `validate_rules` first. A writer failure is the rules error carrying `Unreadable`.
std::expected<StoredRulesTexts, StoreError> serialize_stored_rules(const domain::SmartRules& rules);

// Reads the pair back (the rules text first) and validates the document. A text that cannot
// be read, an empty one included, is the rules error carrying `Unreadable` (the reader's own
// message is dropped); a document that reads but fails validation carries that failure.
std::expected<domain::SmartRules, StoreError> deserialize_stored_rules(std::string_view rules_json,
                                                                       std::string_view sort_json);

}  // namespace zuno::store
