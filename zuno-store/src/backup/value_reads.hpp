#pragma once
// Typed reads of one value for the backup section readers: integers of a width (a float, or an
// integer beyond 64 bits, is the wrong type), texts, flags, their "or null" forms, and held JSON
// values built from their own source text.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "json_pull_reader.hpp"

namespace zuno::store::backup {

PullRead<std::uint64_t> read_unsigned_value(JsonPullReader& reader, std::uint64_t max,
                                            std::string_view expected);
PullRead<std::int64_t> read_signed_value(JsonPullReader& reader);

PullRead<void> read_into(JsonPullReader& reader, std::uint64_t& out);
PullRead<void> read_into(JsonPullReader& reader, std::uint32_t& out);
PullRead<void> read_into(JsonPullReader& reader, std::uint8_t& out);
PullRead<void> read_into(JsonPullReader& reader, std::int64_t& out);
PullRead<void> read_into(JsonPullReader& reader, std::string& out);
PullRead<void> read_into(JsonPullReader& reader, bool& out);

// null is none; anything else is read as the value.
template <class T>
PullRead<void> read_into(JsonPullReader& reader, std::optional<T>& out) {
    if (reader.peek() == JsonToken::Null) {
        out.reset();
        return reader.read_null();
    }
    T value{};
    if (auto read = read_into(reader, value); !read)
        return read;
    out = std::move(value);
    return {};
}

// One value of any kind: scanned with at most `depth_budget` levels of its own, its source text
// checked for UTF-8 and (when `max_bytes` is given) for length, then parsed from a copy of it.
PullRead<nlohmann::json> read_held_json(JsonPullReader& reader, std::uint32_t depth_budget,
                                        std::optional<std::size_t> max_bytes);

}  // namespace zuno::store::backup
