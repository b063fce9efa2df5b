#pragma once
// TypeScript spelling: string literals, property keys, JSDoc blocks and the camelCase names of
// the command methods.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::bindings {

// A double-quoted string literal, with quotes, backslashes and control characters escaped.
std::string ts_string_literal(std::string_view text);

// Letters, digits, '_' and '$', not starting with a digit.
bool is_ts_identifier(std::string_view name);

// The name as an object type's property key: bare when it is an identifier, else quoted.
std::string ts_property_key(std::string_view name);

// The JSDoc block of stored documentation (one line per source line) and a deprecation, each
// line prefixed by `indent`, ending in a line feed; empty when there is neither. One line stays
// on one line (`/** text */`).
std::string jsdoc(std::string_view docs,
                  const std::optional<domain::wire::Deprecation>& deprecation,
                  std::string_view indent);

// `add_to_queue` → `addToQueue`: an underscore before a lowercase letter or a digit is dropped and
// the letter raised, as the page has always named the methods.
std::string method_name(std::string_view command);

// `import type { A, B } from "<from>";`, one name a line; empty for no names.
std::string type_imports(const std::set<std::string>& names, std::string_view from);

}  // namespace zuno::bindings
