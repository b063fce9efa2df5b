#pragma once
// ICU's case mappings: the full lower-case mapping of a text under the root locale, and the simple
// lower-case mapping of one code point.
#include <string>
#include <string_view>

namespace zuno::domain::lib::icu {

// `text` must be valid UTF-8.
std::string to_lower_root(std::string_view text);

// The simple (one code point to one) lower-case mapping.
char32_t to_lower(char32_t code_point) noexcept;

}  // namespace zuno::domain::lib::icu
