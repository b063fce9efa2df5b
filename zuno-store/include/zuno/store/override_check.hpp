#pragma once
// The check every metadata override value passes before it is stored (the metadata editor and a
// backup restore): texts trimmed and refused when too long or holding invisible or control
// characters, lists de-duplicated without regard to case, numbers kept within 1 to 9999.
#include <optional>
#include <string>
#include <string_view>

#include "zuno/store/override_value.hpp"

namespace zuno::store {

inline constexpr std::size_t kOverrideTextMaxChars = 300;
inline constexpr std::size_t kOverrideListMaxEntries = 32;
inline constexpr std::int64_t kOverrideNumberMin = 1;
inline constexpr std::int64_t kOverrideNumberMax = 9999;

// White space trimmed at both ends; nothing when more than 300 characters remain, when a
// character is refused (controls, U+200B, U+200E, U+200F, U+2028 to U+202E, U+2060 to U+2064,
// U+2066 to U+2069, U+FEFF) or when the text is not UTF-8. The result may be empty.
std::optional<std::string> clean_override_text(std::string_view text);

// The cleaned value, or nothing when it does not fit the field. An album title becomes its
// grouping key (white space collapsed, a trailing disc marker removed).
std::optional<OverrideValue> check_override_value(OverrideField field, const OverrideValue& value);

}  // namespace zuno::store
