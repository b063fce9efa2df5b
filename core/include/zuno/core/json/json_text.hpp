#pragma once
// Straight-through JSON writing into a text buffer, for payloads written in one pass with a
// fixed key order. No whitespace; strings escaped as JSON requires; invalid UTF-8 replaced.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::core::json {

void append_string(std::string& out, std::string_view text);
void append_int(std::string& out, std::int64_t value);
void append_uint(std::string& out, std::uint64_t value);
// The shortest text that reads back as the same value, always with a fraction or an exponent
// (1.0, 0.5); a value that is not finite is written as null.
void append_double(std::string& out, double value);
void append_bool(std::string& out, bool value);

template <class T, class Write>
void append_optional(std::string& out, const std::optional<T>& value, Write write) {
    if (value) {
        write(out, *value);
    } else {
        out += "null";
    }
}

// Writes `"key":` (keys are our own ASCII names, never user text).
inline void append_key(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

}  // namespace zuno::core::json
