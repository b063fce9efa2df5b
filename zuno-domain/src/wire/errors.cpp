/*
 * Words the error messages for input that does not fit the expected shape. A value is first turned
 * into a short description of what was found, which is then set into a sentence beside what was
 * expected; name lists are joined into the same kind of phrase. The functions only build strings,
 * leaving it to callers to return them as errors.
 */
#include "zuno/domain/wire/errors.hpp"

#include <cmath>

#include <fmt/format.h>

namespace zuno::domain::wire {

// Infinity and NaN are handled first because their text has neither a point nor an exponent, so
// the suffix step below would turn them into "inf.0" or "nan.0".
std::string shortest_float_text(double d) {
    if (std::isnan(d)) {
        return "NaN";
    }
    if (std::isinf(d)) {
        return d < 0 ? "-inf" : "inf";
    }
    std::string text = fmt::format("{}", d);
    // Keeps a whole number recognisable as a float: 3.0 formatted as "3" becomes "3.0", while
    // "1e+30" and "0.5" stay as they are.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

void append_debug_quoted(std::string& out, std::string_view text) {
    out += '"';
    // The loop variable is unsigned so that bytes of multi-byte characters compare as 0x80 and
    // above. As negative chars they would pass the test for control characters and be escaped.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Scalars are shown with their value, such as integer `5` or string "abc", but arrays and maps
// only by kind, which keeps the message short however large the input is.
std::string found_text(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Bool:
            return value.as_bool() ? "boolean `true`" : "boolean `false`";
        case Value::Kind::NegInt:
            return fmt::format("integer `{}`", value.as_neg_int());
        case Value::Kind::UInt:
            return fmt::format("integer `{}`", value.as_uint());
        case Value::Kind::Float:
            return fmt::format("floating point `{}`", shortest_float_text(value.as_float()));
        case Value::Kind::String: {
            std::string out = "string ";
            append_debug_quoted(out, value.as_string());
            return out;
        }
        case Value::Kind::Array:
            return "sequence";
        case Value::Kind::Object:
            return "map";
    }
    return "null";
}

std::string invalid_type_text(std::string_view found, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found, expected);
}
std::string invalid_type(const Value& found, std::string_view expected) {
    return invalid_type_text(found_text(found), expected);
}
// For input of an acceptable type whose content does not fit, as with a map that has the wrong
// number of keys.
std::string invalid_value_text(std::string_view found, std::string_view expected) {
    return fmt::format("invalid value: {}, expected {}", found, expected);
}
std::string invalid_value(const Value& found, std::string_view expected) {
    return invalid_value_text(found_text(found), expected);
}
std::string invalid_length(std::size_t count, std::string_view expected) {
    return fmt::format("invalid length {}, expected {}", count, expected);
}
std::string missing_field(std::string_view key) {
    return fmt::format("missing field `{}`", key);
}
std::string duplicate_field(std::string_view key) {
    return fmt::format("duplicate field `{}`", key);
}

// The wording depends on the count: `a` for one name, `a` or `b` for two, and one of `a`, `b`, `c`
// from three on.
std::string expected_names(std::span<const std::string_view> names) {
    switch (names.size()) {
        case 0:
            return "nothing";
        case 1:
            return fmt::format("`{}`", names[0]);
        case 2:
            return fmt::format("`{}` or `{}`", names[0], names[1]);
        default: {
            std::string out = "one of ";
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (i > 0) {
                    out += ", ";
                }
                out += fmt::format("`{}`", names[i]);
            }
            return out;
        }
    }
}

// The result borrows from the strings in names, so the vector must outlive it.
std::vector<std::string_view> names_view(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

// An empty list gets its own sentence, so the "nothing" of expected_names does not appear here.
std::string unknown_variant(std::string_view received, std::span<const std::string_view> names) {
    if (names.empty()) {
        return fmt::format("unknown variant `{}`, there are no variants", received);
    }
    return fmt::format("unknown variant `{}`, expected {}", received, expected_names(names));
}

std::string unknown_field(std::string_view received, std::span<const std::string_view> names) {
    if (names.empty()) {
        return fmt::format("unknown field `{}`, there are no fields", received);
    }
    return fmt::format("unknown field `{}`, expected {}", received, expected_names(names));
}

}  // namespace zuno::domain::wire
