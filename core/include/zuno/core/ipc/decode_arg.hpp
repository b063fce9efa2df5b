#pragma once
// Decoding one command argument from its JSON value, with the wire codec's own readers and
// mismatch texts ("invalid type: floating point `1.5`, expected u64", "invalid value: integer
// `-1`, expected u64"). Integers check the JSON kind, not just the value: 5.0 is a float and is
// refused. Declared wire types (records, choices, tagged unions: every type with a
// `Declare<T>`) are read by their own strict reader, so `arg<TrackPageArgs>("args")` needs
// nothing more.
#include <concepts>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/domain/wire/choice.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {

// A channel the page opened for a stream of messages; on the wire the string
// "__CHANNEL__:" followed by the channel's decimal id.
struct ChannelRef {
    std::uint64_t id = 0;
    friend bool operator==(const ChannelRef&, const ChannelRef&) = default;
};
inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

template <class T>
struct ArgDecoder;

// Reads an enumeration of unit values from its wire name, or from an object with exactly that
// one key and a null value, as the wire codec reads a choice. `names[i]` is the wire name of
// `values[i]`.
template <class E>
std::expected<E, std::string> decode_unit_variant(const nlohmann::json& value,
                                                  std::span<const std::string_view> names,
                                                  std::span<const E> values) {
    std::size_t index = 0;
    auto status = domain::wire::read_variant_name(domain::wire::from_nlohmann(value), names,
                                                  "string or map", index);
    if (!status) {
        return std::unexpected(std::move(status.error()));
    }
    return values[index];
}

// Booleans, integers, floats and text: the wire codec's reader of the type.
template <class T>
requires(domain::wire::WireType<T> &&
         (std::is_arithmetic_v<T> || std::same_as<T, std::string>)) struct ArgDecoder<T> {
    static constexpr bool kOptional = false;
    static std::expected<T, std::string> decode(const nlohmann::json& value) {
        return domain::wire::read_json<T>(value);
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
            return std::unexpected(
                domain::wire::invalid_type(domain::wire::from_nlohmann(value), "a sequence"));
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
