#pragma once
// What the theme file readers share: the reading error with its key path and position, the
// generic messages of the TOML reading, and a table's entries in document order (toml++ keeps a
// table as a map sorted by key, so the order comes from each key's place in the text).
#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "zuno/core/theme/theme_file.hpp"

namespace zuno::core::theme::toml_reading {

template <class T>
using Read = std::expected<T, ThemeReadError>;

std::optional<TextPosition> position_of(const toml::source_region& region);

ThemeReadError fault(std::string message);
ThemeReadError fault_at(std::string message, const toml::source_region& region);

// The key goes in front of the path; an error without a position takes the value's.
ThemeReadError under_key(ThemeReadError error, std::string_view key, const toml::node& value);

// "string", "integer", "table", ... as the messages name them.
std::string_view type_name(const toml::node& node);

ThemeReadError invalid_type(const toml::node& node, std::string_view expected);
ThemeReadError unknown_field(std::string_view key, std::initializer_list<std::string_view> expected,
                             const toml::source_region& where);
ThemeReadError unknown_field(std::string_view key, const std::vector<std::string_view>& expected,
                             const toml::source_region& where);
ThemeReadError duplicate_field(std::string_view key, const toml::source_region& where);
ThemeReadError missing_field(std::string_view key);
ThemeReadError invalid_length(std::size_t found, std::string_view expected);

// The key a date-time is presented under: no key of any theme record.
inline constexpr std::string_view kDateTimeKey = "$__toml_private_datetime";

struct Entry {
    std::string_view key;
    const toml::source_region* key_source;
    const toml::node* value;
};
std::vector<Entry> entries_in_document_order(const toml::table& table);

// A TOML string, else the wrong-type error.
Read<std::string> read_string(const toml::node& node);

}  // namespace zuno::core::theme::toml_reading
