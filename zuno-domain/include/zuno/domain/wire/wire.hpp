#pragma once
// The wire-type mechanism: one declaration per type gives its JSON writer, its strict reader
// and its registry description.
//
// Declaring a type: specialise `zuno::domain::wire::Declare<T>` with
// `static const auto& get()` returning one of
//   - wire::record<T>(name, module).doc(..).rename_all(..).deny_unknown_fields().defaults()
//         .object_only()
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
// Where: a type's header holds the struct or enum, includes io.hpp and declares the codec's
// entry points (`ZUNO_WIRE_RECORD_CODEC(T);`, see codec.hpp); `Declare<T>` and the matching
// `ZUNO_WIRE_DEFINE_*` line live in one .cpp that includes this header. Including the type then
// costs its declaration, not its codec. A type used by one file alone may declare itself there.
//
// Using a type:
//   write_json(v)          compact JSON text (invalid UTF-8 replaced)
//   to_json(v)             the ordered JSON value
//   read_json<T>(json)     strict reading of a parsed value: keys in byte order, one per key
//   read_json_text<T>(s)   strict reading of JSON text: keys in text order, repeats refused
//   register_type<T>(reg)  registers T (and what it refers to) once, returns the reference
//
// Reading errors are the texts of errors.hpp ("invalid type: ...", "missing field `k`", ...).
#include "zuno/domain/wire/choice.hpp"
#include "zuno/domain/wire/codec.hpp"
#include "zuno/domain/wire/errors.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/domain/wire/record.hpp"
#include "zuno/domain/wire/rename.hpp"
#include "zuno/domain/wire/tagged.hpp"
#include "zuno/domain/wire/transparent.hpp"
#include "zuno/domain/wire/type_spec.hpp"
#include "zuno/domain/wire/unit.hpp"
#include "zuno/domain/wire/value.hpp"
