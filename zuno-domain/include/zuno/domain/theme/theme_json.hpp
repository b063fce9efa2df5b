#pragma once
// Reading a theme from a parsed JSON value: the theme editor's save and each theme of a backup.
// The value is the object form (keys visited in ascending byte order, as a parsed value holds
// them) or the array of the eleven values in declaration order. Every value is checked by its
// rule as it is read; the first fault ends the read, and after the last member come the missing
// required keys, then the rules over the whole document.
#include <expected>
#include <string>

#include <nlohmann/json.hpp>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::domain {

// A complete theme (schema_version 2), or the text of the first fault: a failed value rule's
// display text, one of the plain theme messages, or the strict reader's generic wording.
std::expected<Theme, std::string> read_theme_json(const nlohmann::json& document);

}  // namespace zuno::domain
