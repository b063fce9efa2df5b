#pragma once
// The wire-type mechanism: one declaration per type gives its JSON writer, its strict reader
// and its registry description.
//
// Declaring a type: specialise `zuno::domain::wire::Declare<T>` with
// `static const auto& get()` returning one of
//   - wire::record<T>(name, module).doc(..).rename_all(..).deny_unknown_fields().defaults()
//         .write_sorted().fields(wire::field(&T::m, "m").doc(..).nullable().omit_if_absent()
//                                    .skip().default_if_missing().wire_name(".."), ...)
//     for plain aggregates (every member listed in order, checked at compile time);
//   - wire::choice<E>(name, module).doc(..).rename_all(..).variants({wire::variant(E::A, "A"),
//   ...})
//     for enums of unit variants;
//   - wire::tagged<V>(name, module).internal_tag("kind") | .adjacent_tag("group", "value") |
//     .untagged(), then .alternatives(unit_alt<A>(..), struct_alt(record<A>(..)...),
//     newtype_alt<A>(..)) for types derived from std::variant;
//   - wire::transparent<T, Inner>(name, module).doc(..).convert(to, from, expected);
//   - wire::unit<T>(name, module).doc(..) for empty structs, sent as null.
// Documentation is given as source lines: .doc({"First line.", "", "Next paragraph."}).
// The module path is the text the registry records (e.g. "zuno_domain::playback").
//
// Using a type:
//   write_json(v)          compact JSON text (invalid UTF-8 replaced)
//   to_json(v)             the ordered JSON value
//   read_json<T>(json)     strict reading of a parsed value: keys in byte order, one per key
//   read_json_text<T>(s)   strict reading of JSON text: keys in text order, repeats refused
//   register_type<T>(reg)  registers T (and what it refers to) once, returns the reference
//
// Reading errors are the texts of errors.hpp ("invalid type: ...", "missing field `k`", ...).
#include <expected>
#include <string>
#include <string_view>

#include "zuno/domain/wire/choice.hpp"
#include "zuno/domain/wire/codec.hpp"
#include "zuno/domain/wire/errors.hpp"
#include "zuno/domain/wire/record.hpp"
#include "zuno/domain/wire/rename.hpp"
#include "zuno/domain/wire/tagged.hpp"
#include "zuno/domain/wire/transparent.hpp"
#include "zuno/domain/wire/type_spec.hpp"
#include "zuno/domain/wire/unit.hpp"
#include "zuno/domain/wire/value.hpp"

namespace zuno::domain::wire {

template <WireType T>
Json to_json(const T& value) {
    return Codec<T>::write(value);
}

template <WireType T>
std::string write_json(const T& value) {
    return Codec<T>::write(value).dump(-1, ' ', false, Json::error_handler_t::replace);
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

// Reads a parsed value (command arguments, backups): keys visited in byte order.
template <WireType T>
std::expected<T, std::string> read_json(const nlohmann::json& json) {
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
