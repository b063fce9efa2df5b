#pragma once
// The pieces of the JSON theme reader: value readers for the root's tables and the texts of the
// strict reader's generic faults, worded as the declared types' reader words them.
#include <array>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::domain::theme_json {

using Fault = std::string;
template <class T>
using Read = std::expected<T, Fault>;

// "invalid type: <what the value is>, expected <expected>".
Fault wrong_type(const nlohmann::json& value, std::string_view expected);
// "invalid value: <what the value is>, expected <expected>".
Fault wrong_value(const nlohmann::json& value, std::string_view expected);

// The place of `key` among `names`, compared byte for byte, or the unknown-field fault that
// names the key and lists `names` in their order.
Read<std::size_t> field_from_name(std::string_view key, std::span<const std::string_view> names);

// A JSON string through `validate_hex_color` (stored lowercased).
Read<std::string> read_hex_color_value(const nlohmann::json& value);
// Null is no font; a string must pass `validate_font_family`.
Read<std::optional<std::string>> read_font_family_value(const nlohmann::json& value);
// The colour table: an object by token key or the array in token order; tokens 26 to 31 may be
// null or left out. The later tokens are not completed here.
Read<RawColors> deserialize_theme_colors(const nlohmann::json& value);
// Null is absent; an object by key or an array of up to four values (sans, display, mono,
// base_size).
Read<std::optional<ThemeTypography>> deserialize_theme_typography(const nlohmann::json& value);
// An object with both sidebar keys, or an array of the two lists.
Read<ThemeLayout> deserialize_theme_layout(const nlohmann::json& value);

}  // namespace zuno::domain::theme_json
