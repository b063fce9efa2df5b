#pragma once
// Codec<T>: how one C++ type is written as JSON, read back strictly and described to the type
// registry. Built-in codecs cover bool, the integer and float kinds, std::string, nlohmann::json
// (any JSON value), std::optional, std::vector, std::array, std::map from text and
// std::expected (the result generic). Declared types (records, choices, tagged unions,
// transparent types) get theirs from their one declaration, see wire.hpp.
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/domain/wire/errors.hpp"
#include "zuno/domain/wire/json_text.hpp"
#include "zuno/domain/wire/type_spec.hpp"
#include "zuno/domain/wire/value.hpp"

namespace zuno::domain::wire {

using Json = nlohmann::ordered_json;

template <class T, class Enable = void>
struct Codec;  // no codec: the type is not a wire type

// The one declaration of a wire type: specialise `Declare<T>` with
// `static const auto& get()` returning a description (record, choice, tagged or transparent).
template <class T>
struct Declare;

template <class T>
concept Declared = requires {
    Declare<T>::get();
};

template <class T>
concept WireType = requires(const T& v, const Value& in, T& out, TypeRegistry& r) {
    { Codec<T>::write(v) } -> std::same_as<Json>;
    { Codec<T>::read(in, out) } -> std::same_as<ReadStatus>;
    { Codec<T>::spec(r) } -> std::same_as<TypeSpec>;
};

// A type whose codec comes from its own declaration (`Declare<T>`, seen directly or through the
// ZUNO_WIRE_* entry points below) rather than from a built-in or generic codec: records,
// choices, tagged unions, transparent and unit types. Optionals, lists, maps, results and the
// primitives are not, so code that serves every declared type never competes with its own
// handling of those.
template <class T>
concept DeclaredWireType = WireType<T> && Codec<T>::kDeclared;

// Whether the type reads JSON null as a value of its own (then an optional of it keeps a present
// null instead of reading it as absent).
template <class T>
inline constexpr bool kReadsNull = false;
template <>
inline constexpr bool kReadsNull<nlohmann::json> = true;

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

// Appends the JSON text of `v` to `out`, the same bytes as the compact dump of
// `Codec<T>::write(v)`: through the codec's own `write_text` where it has one (every built-in
// and declared codec), else by dumping the written value.
template <WireType T>
void append_wire_json(std::string& out, const T& v);

// A description's text writer, or the dump of its written value for one that has none.
template <class Desc, class T>
void write_text_by(const Desc& desc, const T& v, std::string& out) {
    if constexpr (requires { desc.write_text(v, out); }) {
        desc.write_text(v, out);
    } else {
        append_json_value(out, desc.write(v));
    }
}

// ---- declared types ----

template <Declared T>
struct Codec<T> {
    static constexpr bool kDeclared = true;
    static Json write(const T& v) { return Declare<T>::get().write(v); }
    static void write_text(const T& v, std::string& out) {
        write_text_by(Declare<T>::get(), v, out);
    }
    static ReadStatus read(const Value& in, T& out) { return Declare<T>::get().read(in, out); }
    static TypeSpec spec(TypeRegistry& r) { return Declare<T>::get().spec(r); }
    // Records also write and read their members alone (for internally tagged unions).
    static void write_members(const T& v, Json& out) requires requires {
        Declare<T>::get().write_members(v, out);
    }
    { Declare<T>::get().write_members(v, out); }
    static void write_members_text(const T& v, std::string& out, bool& first) requires requires {
        Declare<T>::get().write_members_text(v, out, first);
    }
    { Declare<T>::get().write_members_text(v, out, first); }
    static bool writes_key(std::string_view key) requires requires {
        Declare<T>::get().writes_key(key);
    }
    { return Declare<T>::get().writes_key(key); }
    static ReadStatus read_members(std::span<const Member* const> members,
                                   T& out) requires requires {
        Declare<T>::get().read_members(members, out);
    }
    { return Declare<T>::get().read_members(members, out); }
};

// Codec entry points of a type whose declaration (`Declare<T>`) lives in one .cpp file, so that
// including the type's header costs its declaration, not the instantiation of its codec.
// In the header, inside namespace zuno::domain::wire:
//   ZUNO_WIRE_CODEC(T);         any declared type
//   ZUNO_WIRE_RECORD_CODEC(T);  a record, also usable as a union alternative's members
//   ZUNO_WIRE_CHOICE_CODEC(E);  a choice, with its `wire_name(E)`
// In the .cpp, after `Declare<T>`, inside the same namespace, the matching
//   ZUNO_WIRE_DEFINE_CODEC(T) / ZUNO_WIRE_DEFINE_RECORD_CODEC(T) / ZUNO_WIRE_DEFINE_CHOICE_CODEC(E)
#define ZUNO_WIRE_CODEC(T)                                    \
    template <>                                               \
    struct Codec<T> {                                         \
        static constexpr bool kDeclared = true;               \
        static Json write(const T& v);                        \
        static void write_text(const T& v, std::string& out); \
        static ReadStatus read(const Value& in, T& out);      \
        static TypeSpec spec(TypeRegistry& r);                \
    }

#define ZUNO_WIRE_RECORD_CODEC(T)                                                       \
    template <>                                                                         \
    struct Codec<T> {                                                                   \
        static constexpr bool kDeclared = true;                                         \
        static Json write(const T& v);                                                  \
        static void write_text(const T& v, std::string& out);                           \
        static ReadStatus read(const Value& in, T& out);                                \
        static TypeSpec spec(TypeRegistry& r);                                          \
        static void write_members(const T& v, Json& out);                               \
        static void write_members_text(const T& v, std::string& out, bool& first);      \
        static bool writes_key(std::string_view key);                                   \
        static ReadStatus read_members(std::span<const Member* const> members, T& out); \
    }

#define ZUNO_WIRE_CHOICE_CODEC(E) \
    ZUNO_WIRE_CODEC(E);           \
    std::string_view wire_name(E value)

#define ZUNO_WIRE_DEFINE_CODEC(T)                             \
    Json Codec<T>::write(const T& v) {                        \
        return Declare<T>::get().write(v);                    \
    }                                                         \
    void Codec<T>::write_text(const T& v, std::string& out) { \
        write_text_by(Declare<T>::get(), v, out);             \
    }                                                         \
    ReadStatus Codec<T>::read(const Value& in, T& out) {      \
        return Declare<T>::get().read(in, out);               \
    }                                                         \
    TypeSpec Codec<T>::spec(TypeRegistry& r) {                \
        return Declare<T>::get().spec(r);                     \
    }

#define ZUNO_WIRE_DEFINE_RECORD_CODEC(T)                                                \
    ZUNO_WIRE_DEFINE_CODEC(T)                                                           \
    void Codec<T>::write_members(const T& v, Json& out) {                               \
        Declare<T>::get().write_members(v, out);                                        \
    }                                                                                   \
    void Codec<T>::write_members_text(const T& v, std::string& out, bool& first) {      \
        Declare<T>::get().write_members_text(v, out, first);                            \
    }                                                                                   \
    bool Codec<T>::writes_key(std::string_view key) {                                   \
        return Declare<T>::get().writes_key(key);                                       \
    }                                                                                   \
    ReadStatus Codec<T>::read_members(std::span<const Member* const> members, T& out) { \
        return Declare<T>::get().read_members(members, out);                            \
    }

#define ZUNO_WIRE_DEFINE_CHOICE_CODEC(E)           \
    ZUNO_WIRE_DEFINE_CODEC(E)                      \
    std::string_view wire_name(E value) {          \
        return Declare<E>::get().wire_name(value); \
    }

// ---- primitives ----

template <>
struct Codec<bool> {
    static Json write(bool v) { return v; }
    static void write_text(bool v, std::string& out) { append_json_bool(out, v); }
    static ReadStatus read(const Value& in, bool& out) {
        if (in.kind() != Value::Kind::Bool) {
            return std::unexpected(invalid_type(in, "a boolean"));
        }
        out = in.as_bool();
        return {};
    }
    static TypeSpec spec(TypeRegistry&) { return TypeSpec::of_primitive(Primitive::Bool); }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>) struct Codec<T> {
    static constexpr bool kSigned = std::is_signed_v<T>;
    static constexpr std::string_view name() {
        constexpr std::size_t bits = sizeof(T) * 8;
        if constexpr (kSigned) {
            return bits == 8 ? "i8" : bits == 16 ? "i16" : bits == 32 ? "i32" : "i64";
        } else {
            return bits == 8 ? "u8" : bits == 16 ? "u16" : bits == 32 ? "u32" : "u64";
        }
    }
    static Json write(T v) { return v; }
    static void write_text(T v, std::string& out) { append_json_number(out, v); }
    static ReadStatus read(const Value& in, T& out) {
        switch (in.kind()) {
            case Value::Kind::NegInt: {
                std::int64_t v = in.as_neg_int();
                if constexpr (kSigned) {
                    if (v >= static_cast<std::int64_t>(std::numeric_limits<T>::min())) {
                        out = static_cast<T>(v);
                        return {};
                    }
                }
                return std::unexpected(invalid_value(in, name()));
            }
            case Value::Kind::UInt: {
                std::uint64_t v = in.as_uint();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    out = static_cast<T>(v);
                    return {};
                }
                return std::unexpected(invalid_value(in, name()));
            }
            default:
                return std::unexpected(invalid_type(in, name()));
        }
    }
    static TypeSpec spec(TypeRegistry&) {
        constexpr std::size_t bits = sizeof(T) * 8;
        if constexpr (kSigned) {
            return TypeSpec::of_primitive(bits == 8    ? Primitive::I8
                                          : bits == 16 ? Primitive::I16
                                          : bits == 32 ? Primitive::I32
                                                       : Primitive::I64);
        } else {
            return TypeSpec::of_primitive(bits == 8    ? Primitive::U8
                                          : bits == 16 ? Primitive::U16
                                          : bits == 32 ? Primitive::U32
                                                       : Primitive::U64);
        }
    }
};

template <std::floating_point T>
struct Codec<T> {
    static constexpr std::string_view name() { return sizeof(T) == 4 ? "f32" : "f64"; }
    // Shortest round-trip decimal, always with a fraction; not finite → null.
    static Json write(T v) {
        if (!std::isfinite(v)) {
            return nullptr;
        }
        return static_cast<double>(v);
    }
    static void write_text(T v, std::string& out) {
        append_json_double(out, static_cast<double>(v));
    }
    static ReadStatus read(const Value& in, T& out) {
        switch (in.kind()) {
            case Value::Kind::NegInt:
            case Value::Kind::UInt:
            case Value::Kind::Float:
                out = static_cast<T>(in.number_as_double());
                return {};
            default:
                return std::unexpected(invalid_type(in, name()));
        }
    }
    static TypeSpec spec(TypeRegistry&) {
        return TypeSpec::of_primitive(sizeof(T) == 4 ? Primitive::F32 : Primitive::F64);
    }
};

// Registers the built-in text type once and refers to it.
TypeSpec text_type_spec(TypeRegistry& r);
// Registers the built-in list type once and refers to it with `T` bound (always inline).
TypeSpec list_type_spec(TypeRegistry& r, TypeSpec element);
// Registers the built-in result type once and refers to it with `T` and `E` bound.
TypeSpec result_type_spec(TypeRegistry& r, TypeSpec ok, TypeSpec err);

template <>
struct Codec<std::string> {
    static Json write(const std::string& v) { return v; }
    static void write_text(const std::string& v, std::string& out) { append_json_string(out, v); }
    static ReadStatus read(const Value& in, std::string& out) {
        if (in.kind() != Value::Kind::String) {
            return std::unexpected(invalid_type(in, "a string"));
        }
        out = in.as_string();
        return {};
    }
    static TypeSpec spec(TypeRegistry& r) { return text_type_spec(r); }
};

// Any JSON value, kept as parsed (keys sorted).
template <>
struct Codec<nlohmann::json> {
    static Json write(const nlohmann::json& v) { return Json(v); }
    static void write_text(const nlohmann::json& v, std::string& out) { append_json_value(out, v); }
    static ReadStatus read(const Value& in, nlohmann::json& out) {
        out = in.to_nlohmann();
        return {};
    }
    static TypeSpec spec(TypeRegistry&) { return TypeSpec::of_primitive(Primitive::Any); }
};

// ---- generics ----

// A JSON array of the elements' texts.
template <class Range>
void append_elements_text(const Range& elements, std::string& out) {
    out += '[';
    bool first = true;
    for (const auto& e : elements) {
        if (!first) {
            out += ',';
        }
        first = false;
        append_wire_json(out, e);
    }
    out += ']';
}

template <WireType T>
struct Codec<std::optional<T>> {
    static Json write(const std::optional<T>& v) { return v ? Codec<T>::write(*v) : Json(nullptr); }
    static void write_text(const std::optional<T>& v, std::string& out) {
        if (v) {
            append_wire_json(out, *v);
        } else {
            append_json_null(out);
        }
    }
    static ReadStatus read(const Value& in, std::optional<T>& out) {
        if (in.is_null() && !kReadsNull<T>) {
            out.reset();
            return {};
        }
        T inner{};
        auto status = Codec<T>::read(in, inner);
        if (!status) {
            return status;
        }
        out = std::move(inner);
        return {};
    }
    static TypeSpec spec(TypeRegistry& r) { return TypeSpec::optional(Codec<T>::spec(r)); }
};

template <WireType T>
struct Codec<std::vector<T>> {
    static Json write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) {
            out.push_back(Codec<T>::write(e));
        }
        return out;
    }
    static void write_text(const std::vector<T>& v, std::string& out) {
        append_elements_text(v, out);
    }
    static ReadStatus read(const Value& in, std::vector<T>& out) {
        if (in.kind() != Value::Kind::Array) {
            return std::unexpected(invalid_type(in, "a sequence"));
        }
        return read_elements(in.as_array(), out, [](const Value& v) -> const Value& { return v; });
    }
    // Reads the elements of an array held in another form (a parsed nlohmann array), each
    // made a value only when it is read: the first element that fails gives its own text.
    template <class Elements, class ToValue>
    static ReadStatus read_elements(const Elements& elements, std::vector<T>& out,
                                    ToValue to_value) {
        out.clear();
        out.reserve(elements.size());
        for (const auto& element : elements) {
            T item{};
            auto status = Codec<T>::read(to_value(element), item);
            if (!status) {
                return status;
            }
            out.push_back(std::move(item));
        }
        return {};
    }
    static TypeSpec spec(TypeRegistry& r) { return list_type_spec(r, Codec<T>::spec(r)); }
};

template <WireType T, std::size_t N>
struct Codec<std::array<T, N>> {
    static std::string expected() { return "an array of length " + std::to_string(N); }
    static Json write(const std::array<T, N>& v) {
        Json out = Json::array();
        for (const auto& e : v) {
            out.push_back(Codec<T>::write(e));
        }
        return out;
    }
    static void write_text(const std::array<T, N>& v, std::string& out) {
        append_elements_text(v, out);
    }
    static ReadStatus read(const Value& in, std::array<T, N>& out) {
        if (in.kind() != Value::Kind::Array) {
            return std::unexpected(invalid_type(in, expected()));
        }
        const Array& elements = in.as_array();
        for (std::size_t i = 0; i < N; ++i) {
            if (i >= elements.size()) {
                return std::unexpected(invalid_length(elements.size(), expected()));
            }
            auto status = Codec<T>::read(elements[i], out[i]);
            if (!status) {
                return status;
            }
        }
        if (elements.size() > N) {
            return std::unexpected(invalid_length(elements.size(), kFewerElements));
        }
        return {};
    }
    static TypeSpec spec(TypeRegistry& r) { return TypeSpec::sequence(Codec<T>::spec(r), N); }
};

// A map from text: written in ascending byte order of the keys; a repeated key keeps the last.
template <WireType T>
struct Codec<std::map<std::string, T>> {
    static Json write(const std::map<std::string, T>& v) {
        Json out = Json::object();
        for (const auto& [k, e] : v) {
            out[k] = Codec<T>::write(e);
        }
        return out;
    }
    static void write_text(const std::map<std::string, T>& v, std::string& out) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v) {
            if (!first) {
                out += ',';
            }
            first = false;
            append_json_string(out, k);
            out += ':';
            append_wire_json(out, e);
        }
        out += '}';
    }
    static ReadStatus read(const Value& in, std::map<std::string, T>& out) {
        if (in.kind() != Value::Kind::Object) {
            return std::unexpected(invalid_type(in, "a map"));
        }
        out.clear();
        for (const auto& [k, element] : in.as_object()) {
            T item{};
            auto status = Codec<T>::read(element, item);
            if (!status) {
                return status;
            }
            out.insert_or_assign(k, std::move(item));
        }
        return {};
    }
    static TypeSpec spec(TypeRegistry& r) { return TypeSpec::map(Codec<T>::spec(r)); }
};

// The result generic: described as the built-in result type; on the wire {"Ok": v} or
// {"Err": e}. `std::expected<void, E>` has the empty tuple as its success side.
template <class T, WireType E>
requires(std::is_void_v<T> || WireType<T>) struct Codec<std::expected<T, E>> {
    static Json write(const std::expected<T, E>& v) {
        Json out = Json::object();
        if (v) {
            if constexpr (std::is_void_v<T>) {
                out["Ok"] = nullptr;
            } else {
                out["Ok"] = Codec<T>::write(*v);
            }
        } else {
            out["Err"] = Codec<E>::write(v.error());
        }
        return out;
    }
    static void write_text(const std::expected<T, E>& v, std::string& out) {
        if (v) {
            out += R"({"Ok":)";
            if constexpr (std::is_void_v<T>) {
                append_json_null(out);
            } else {
                append_wire_json(out, *v);
            }
        } else {
            out += R"({"Err":)";
            append_wire_json(out, v.error());
        }
        out += '}';
    }
    static ReadStatus read(const Value& in, std::expected<T, E>& out) {
        static constexpr std::array<std::string_view, 2> kNames = {"Ok", "Err"};
        if (in.kind() != Value::Kind::Object || in.as_object().size() != 1) {
            return std::unexpected(invalid_type(in, "enum Result"));
        }
        const auto& [key, content] = in.as_object().front();
        if (key == "Ok") {
            if constexpr (std::is_void_v<T>) {
                if (!content.is_null()) {
                    return std::unexpected(invalid_type(content, "unit"));
                }
                out = {};
            } else {
                T ok{};
                auto status = Codec<T>::read(content, ok);
                if (!status) {
                    return status;
                }
                out = std::move(ok);
            }
            return {};
        }
        if (key == "Err") {
            E err{};
            auto status = Codec<E>::read(content, err);
            if (!status) {
                return status;
            }
            out = std::unexpected(std::move(err));
            return {};
        }
        return std::unexpected(unknown_variant(key, kNames));
    }
    static TypeSpec spec(TypeRegistry& r) {
        TypeSpec ok;
        if constexpr (std::is_void_v<T>) {
            ok = TypeSpec::nothing();
        } else {
            ok = Codec<T>::spec(r);
        }
        TypeSpec err = Codec<E>::spec(r);
        return result_type_spec(r, std::move(ok), std::move(err));
    }
};

template <WireType T>
void append_wire_json(std::string& out, const T& v) {
    if constexpr (requires { Codec<T>::write_text(v, out); }) {
        Codec<T>::write_text(v, out);
    } else {
        append_json_value(out, Codec<T>::write(v));
    }
}

}  // namespace zuno::domain::wire
