#pragma once
// Appending JSON text straight to a string, byte for byte as the compact dump of the ordered
// JSON value would write it (`dump_compact`: no spaces, non-ASCII kept as UTF-8, invalid UTF-8
// replaced by U+FFFD). The codecs' `write_text` build on these so that writing a large value
// costs no tree of JSON values.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zuno::domain::wire {

// A quoted JSON string: `"` and `\` escaped, \b \f \n \r \t by their short forms, the other
// control characters as \u00xx, everything else copied; a text that is not valid UTF-8 takes
// the dump's replacement of each invalid sequence.
void append_json_string(std::string& out, std::string_view text);

// `text` quoted and escaped as above, returned (for names written often, escaped once).
std::string quoted_json_string(std::string_view text);

// A double in the dump's shortest round-trip form ("1.0", "0.1", "1e+100"); not finite → null.
void append_json_double(std::string& out, double value);

void append_json_integer(std::string& out, std::int64_t value);
void append_json_unsigned(std::string& out, std::uint64_t value);

inline void append_json_bool(std::string& out, bool value) {
    out += value ? std::string_view("true") : std::string_view("false");
}

inline void append_json_null(std::string& out) {
    out += "null";
}

// The compact dump of an already built value (for codecs without a text writer of their own).
void append_json_value(std::string& out, const nlohmann::ordered_json& value);
void append_json_value(std::string& out, const nlohmann::json& value);

template <std::integral T>
void append_json_number(std::string& out, T value) {
    if constexpr (std::is_signed_v<T>) {
        append_json_integer(out, static_cast<std::int64_t>(value));
    } else {
        append_json_unsigned(out, static_cast<std::uint64_t>(value));
    }
}

}  // namespace zuno::domain::wire
