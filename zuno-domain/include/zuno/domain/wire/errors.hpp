#pragma once
// The reading-error texts every strict reader produces. A reading error is a plain text.
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/wire/value.hpp"

namespace zuno::domain::wire {

// Success, or the text of the first reading error.
using ReadStatus = std::expected<void, std::string>;

// Appends `text` in double quotes as the errors show a received string: `"` and `\` escaped,
// \n \r \t by their short forms, the other control characters and DEL as \u{hex} ("\u{1}"),
// every other byte as it is. Also the quoting of the debug forms of errors.
void append_debug_quoted(std::string& out, std::string_view text);

// What the input held, as the errors name it: "null", "boolean `true`", "integer `-1`",
// "floating point `2.0`", "string \"x\"", "sequence", "map".
std::string found_text(const Value& value);

// "invalid type: <found>, expected <expected>"
std::string invalid_type(const Value& found, std::string_view expected);
std::string invalid_type_text(std::string_view found, std::string_view expected);
// "invalid value: <found>, expected <expected>"
std::string invalid_value(const Value& found, std::string_view expected);
std::string invalid_value_text(std::string_view found, std::string_view expected);
// "invalid length <count>, expected <expected>"
std::string invalid_length(std::size_t count, std::string_view expected);
// "missing field `k`"
std::string missing_field(std::string_view key);
// "duplicate field `k`"
std::string duplicate_field(std::string_view key);
// "unknown variant `x`, expected <names>"
std::string unknown_variant(std::string_view received, std::span<const std::string_view> names);
// "unknown field `x`, expected <names>"
std::string unknown_field(std::string_view received, std::span<const std::string_view> names);
// The allowed names, each in backquotes: "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string expected_names(std::span<const std::string_view> names);

// Views of owned names, for the functions above.
std::vector<std::string_view> names_view(const std::vector<std::string>& names);

// The expected text of the trailing elements of a too long array.
inline constexpr std::string_view kFewerElements = "fewer elements in array";

// The shortest decimal that reads back as `d`, always with a fraction or an exponent.
std::string shortest_float_text(double d);

}  // namespace zuno::domain::wire
