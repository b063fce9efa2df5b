#pragma once
// Decoding one command argument from its JSON value, with the reader's mismatch texts
// ("invalid type: floating point `1.5`, expected u64", "invalid value: integer `-1`, expected
// u64"). Integers check the JSON kind, not just the value: 5.0 is a float and is refused.
// Declared wire types (records, choices, tagged unions: every type with a `Declare<T>`) are
// read by their own strict reader, so `arg<TrackPageArgs>("args")` needs nothing more.
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {

// What the input held, as the mismatch texts name it.
std::string found_text(const nlohmann::json& value);
std::string invalid_type(const nlohmann::json& value, std::string_view expected);
std::string invalid_value(const nlohmann::json& value, std::string_view expected);

// A channel the page opened for a stream of messages; on the wire the string
// "__CHANNEL__:" followed by the channel's decimal id.
struct ChannelRef {
    std::uint64_t id = 0;
    friend bool operator==(const ChannelRef&, const ChannelRef&) = default;
};
inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

template <class T>
struct ArgDecoder;

// "unknown variant `x`, expected `a`", "… `a` or `b`", "… one of `a`, `b`, `c`".
std::string unknown_variant(std::string_view received, std::span<const std::string_view> names);

// Reads an enumeration of unit values from its wire name, or from an object with exactly that
// one key and a null value. `names[i]` is the wire name of `values[i]`.
template <class E>
std::expected<E, std::string> decode_unit_variant(const nlohmann::json& value,
                                                  std::span<const std::string_view> names,
                                                  std::span<const E> values) {
    const std::string* key = nullptr;
    if (value.is_string()) {
        key = &value.get_ref<const std::string&>();
    } else if (value.is_object()) {
        if (value.size() != 1) {
            return std::unexpected(
                std::string("invalid value: map, expected map with a single key"));
        }
        key = &value.begin().key();
    } else {
        return std::unexpected(invalid_type(value, "string or map"));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (*key == names[i]) {
            if (value.is_object() && !value.begin().value().is_null()) {
                return std::unexpected(invalid_type(value.begin().value(), "unit"));
            }
            return values[i];
        }
    }
    return std::unexpected(unknown_variant(*key, names));
}

namespace detail {
template <class T>
std::expected<T, std::string> decode_integer(const nlohmann::json& value, std::string_view name) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return std::unexpected(invalid_value(value, name));
        }
        return static_cast<T>(v);
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) {
                return std::unexpected(invalid_value(value, name));
            }
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
                return std::unexpected(invalid_value(value, name));
            }
        }
        return static_cast<T>(v);
    }
    return std::unexpected(invalid_type(value, name));
}
}  // namespace detail

#define ZUNO_INTEGER_ARG(T, NAME)                                                  \
    template <>                                                                    \
    struct ArgDecoder<T> {                                                         \
        static constexpr bool kOptional = false;                                   \
        static constexpr std::string_view kExpected = NAME;                        \
        static std::expected<T, std::string> decode(const nlohmann::json& value) { \
            return detail::decode_integer<T>(value, NAME);                         \
        }                                                                          \
    };
ZUNO_INTEGER_ARG(std::uint8_t, "u8")
ZUNO_INTEGER_ARG(std::uint16_t, "u16")
ZUNO_INTEGER_ARG(std::uint32_t, "u32")
ZUNO_INTEGER_ARG(std::uint64_t, "u64")
ZUNO_INTEGER_ARG(std::int32_t, "i32")
ZUNO_INTEGER_ARG(std::int64_t, "i64")
#undef ZUNO_INTEGER_ARG

template <>
struct ArgDecoder<bool> {
    static constexpr bool kOptional = false;
    static std::expected<bool, std::string> decode(const nlohmann::json& value) {
        if (!value.is_boolean()) {
            return std::unexpected(invalid_type(value, "a boolean"));
        }
        return value.get<bool>();
    }
};

template <>
struct ArgDecoder<double> {
    static constexpr bool kOptional = false;
    static std::expected<double, std::string> decode(const nlohmann::json& value) {
        if (!value.is_number()) {
            return std::unexpected(invalid_type(value, "f64"));
        }
        return value.get<double>();
    }
};

template <>
struct ArgDecoder<std::string> {
    static constexpr bool kOptional = false;
    static std::expected<std::string, std::string> decode(const nlohmann::json& value) {
        if (!value.is_string()) {
            return std::unexpected(invalid_type(value, "a string"));
        }
        return value.get<std::string>();
    }
};

template <>
struct ArgDecoder<ChannelRef> {
    static constexpr bool kOptional = false;
    static std::expected<ChannelRef, std::string> decode(const nlohmann::json& value);
};

// Every declared wire type, read through its declaration: keys visited in byte order (the
// argument object is parsed already, so a repeated key has kept its last value), unknown keys
// skipped, and the reader's own texts ("missing field `liked`", "unknown variant `Artist`,
// expected one of ..."), which the call wraps as "invalid args `args` for command `tracks_page`:
// ...". Optionals and lists of declared types go through their own decoders below, which call
// this one for each value.
template <domain::wire::DeclaredWireType T>
struct ArgDecoder<T> {
    static constexpr bool kOptional = false;
    static std::expected<T, std::string> decode(const nlohmann::json& value) {
        return domain::wire::read_json<T>(value);
    }
};

// An absent key and null both read as no value.
template <class T>
struct ArgDecoder<std::optional<T>> {
    static constexpr bool kOptional = true;
    static std::expected<std::optional<T>, std::string> decode(const nlohmann::json& value) {
        if (value.is_null()) {
            return std::optional<T>{};
        }
        auto inner = ArgDecoder<T>::decode(value);
        if (!inner) {
            return std::unexpected(std::move(inner.error()));
        }
        return std::optional<T>(std::move(*inner));
    }
};

// An element that fails gives the element's own text.
template <class T>
struct ArgDecoder<std::vector<T>> {
    static constexpr bool kOptional = false;
    static std::expected<std::vector<T>, std::string> decode(const nlohmann::json& value) {
        if (!value.is_array()) {
            return std::unexpected(invalid_type(value, "a sequence"));
        }
        std::vector<T> out;
        out.reserve(value.size());
        for (const auto& element : value) {
            auto decoded = ArgDecoder<T>::decode(element);
            if (!decoded) {
                return std::unexpected(std::move(decoded.error()));
            }
            out.push_back(std::move(*decoded));
        }
        return out;
    }
};

}  // namespace zuno::core::ipc
