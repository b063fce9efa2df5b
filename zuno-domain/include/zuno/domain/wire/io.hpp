#pragma once
// Writing and reading wire types through their codecs; what a file that uses a wire type (rather
// than declaring one) needs. See wire.hpp for the functions and for declaring a type.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/domain/wire/codec.hpp"
#include "zuno/domain/wire/errors.hpp"
#include "zuno/domain/wire/type_spec.hpp"
#include "zuno/domain/wire/value.hpp"

namespace zuno::domain::wire {

template <WireType T>
Json to_json(const T& value) {
    return Codec<T>::write(value);
}

// Compact JSON text of a written value, invalid UTF-8 replaced. Defined once so that each file
// writing a wire type does not instantiate the JSON serializer itself.
std::string dump_compact(const Json& json);

// The same bytes as `dump_compact(to_json(value))`, written straight from the declaration
// without building the JSON value.
template <WireType T>
std::string write_json(const T& value) {
    std::string out;
    append_wire_json(out, value);
    return out;
}

template <WireType T>
std::expected<T, std::string> read_value(const Value& value) {
    T out{};
    auto status = Codec<T>::read(value, out);
    if (!status) {
        return std::unexpected(std::move(status.error()));
    }
    return out;
}

template <class T>
inline constexpr bool kIsVector = false;
template <class T>
inline constexpr bool kIsVector<std::vector<T>> = true;

// Reads a parsed value (command arguments, backups): keys visited in byte order. A list is read
// element by element, so a long one (a queue of ids) is never copied whole first.
template <WireType T>
std::expected<T, std::string> read_json(const nlohmann::json& json) {
    if constexpr (kIsVector<T>) {
        if (json.is_array()) {
            T out;
            auto status = Codec<T>::read_elements(
                json, out, [](const nlohmann::json& element) { return from_nlohmann(element); });
            if (!status) {
                return std::unexpected(std::move(status.error()));
            }
            return out;
        }
    }
    return read_value<T>(from_nlohmann(json));
}

// Reads stored JSON text: keys visited in text order, a repeated field refused.
template <WireType T>
std::expected<T, std::string> read_json_text(std::string_view text) {
    auto value = parse_text(text);
    if (!value) {
        return std::unexpected(std::move(value.error()));
    }
    return read_value<T>(*value);
}

template <WireType T>
TypeSpec register_type(TypeRegistry& registry) {
    return Codec<T>::spec(registry);
}

}  // namespace zuno::domain::wire
