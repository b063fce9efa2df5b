/*
 * Turns variant-based unions into JSON and back, and into registered type specs, all from one
 * description object. A chain starts at tagged(), gathers its options in a TaggedInfo, and ends in
 * alternatives(), which checks the list against the variant and returns a TaggedDesc. The position
 * in that list is the key that joins everything: variant index, tuple element and wire name share
 * it. Writing goes from the variant's index to the matching alternative, which emits the payload.
 * Reading goes the other way, from the tag to an index, or by trying the alternatives in turn when
 * there is no tag, and then builds the payload.
 */
#pragma once
// Unions with payloads: a type derived from std::variant<A0, A1, ...>, one alternative per
// variant in declaration order, described as internally tagged, adjacently tagged or untagged.
//
//   struct SleepTimerSpec : std::variant<SleepDuration, SleepEndOfTrack, SleepEndOfQueue> {
//       using variant::variant;
//   };
//   template <> struct wire::Declare<SleepTimerSpec> {
//       static const auto& get() {
//           static const auto d =
//               wire::tagged<SleepTimerSpec>("SleepTimerSpec", "zuno_domain::playback")
//                   .doc({"When the sleep timer pauses playback."})
//                   .rename_all(wire::Rename::SnakeCase)
//                   .internal_tag("kind")
//                   .alternatives(
//                       wire::struct_alt(wire::record<SleepDuration>("Duration", "")
//                           .rename_all(wire::Rename::CamelCase)
//                           .fields(wire::field(&SleepDuration::duration_ms, "duration_ms"))),
//                       wire::unit_alt<SleepEndOfTrack>("EndOfTrack"),
//                       wire::unit_alt<SleepEndOfQueue>("EndOfQueue"));
//           return d;
//       }
//   };
//
// Alternatives: `unit_alt<A>` (no payload, A an empty struct), `struct_alt(record...)` (named
// fields written beside the tag), `newtype_alt<A>` (one value of a wire type A; under an
// internal tag A must be a declared record, whose members are written beside the tag).
// The number of alternatives and their types are checked against the variant at compile time.
#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "zuno/domain/wire/choice.hpp"
#include "zuno/domain/wire/codec.hpp"
#include "zuno/domain/wire/record.hpp"

namespace zuno::domain::wire {

// Declared without a body because it is only named inside decltype. Passing a class derived from
// std::variant lets the compiler deduce Ts from that base.
template <class... Ts>
std::variant<Ts...> variant_base_of(const std::variant<Ts...>&);
// The std::variant underneath V, needed because std::variant_size_v and std::variant_alternative_t
// do not accept a derived class. V must be a std::variant or derive publicly from exactly one, or
// the deduction fails.
template <class V>
using VariantBase = decltype(variant_base_of(std::declval<const V&>()));

// Common parts of every alternative.
struct AltInfo {
    // The name as declared in code, which is the input to the union's rename rule and is also
    // reported unchanged in the type spec.
    std::string declared;
    // Replaces the renamed form of `declared` on the wire. Empty means that no override was given,
    // so the union's rename rule applies.
    std::string explicit_wire;
    std::string docs;
    // Adjacent tagging: a missing content key reads as JSON null instead of being refused.
    bool missing_content_reads_as_null = false;
};

// Option setters shared by the alternatives. Self is the deriving alternative, so the casts reach
// its `info` and each call returns the full type rather than this base. The setters work on
// rvalues only: each moves the alternative out to the next call in the chain.
template <class Self>
struct AltOptions {
    Self doc(std::initializer_list<std::string_view> lines) && {
        auto& self = static_cast<Self&>(*this);
        self.info.docs = doc_text(lines);
        return std::move(self);
    }
    Self wire_name(std::string_view name) && {
        auto& self = static_cast<Self&>(*this);
        self.info.explicit_wire = std::string(name);
        return std::move(self);
    }
    // For a payload that reads null as a value of its own (an optional number): under an
    // adjacent tag, {"<tag>": "<variant>"} without the content key reads as that null.
    Self missing_content_reads_as_null() && {
        auto& self = static_cast<Self&>(*this);
        self.info.missing_content_reads_as_null = true;
        return std::move(self);
    }
};

// An alternative without payload. Under a tag the name alone identifies it; untagged, it is
// written as JSON null.
template <class A>
struct UnitAlt : AltOptions<UnitAlt<A>> {
    using Type = A;
    AltInfo info;

    void write_members(const A&, Json&) const {}
    // Reached only for untagged unions, because the adjacent writers leave the content key out for
    // a unit.
    Json write_content(const A&) const { return nullptr; }
    void write_members_text(const A&, std::string&, bool&) const {}
    void write_content_text(const A&, std::string& out) const { append_json_null(out); }
    bool writes_key(std::string_view) const { return false; }
    // Members found beside the tag are ignored, so {"kind":"end_of_track","x":1} still reads as
    // that variant.
    ReadStatus read_members(std::span<const Member* const>, A& out) const {
        out = A{};
        return {};
    }
    ReadStatus read_content(const Value& in, A& out) const {
        // Null is the one accepted content. The adjacent reader passes null when the content is
        // absent, so a missing content and an explicit null both succeed here.
        if (!in.is_null()) {
            return std::unexpected(invalid_type(in, "unit variant"));
        }
        out = A{};
        return {};
    }
    void describe(VariantSpec& v, TypeRegistry&) const { v.payload = VariantSpec::Payload::None; }
};

// Hands the work to the record description. Under an internal tag the member functions are used,
// since the fields share the tag's object; the content functions treat the record as a whole value
// of its own.
template <class A, class... Fs>
struct StructAlt : AltOptions<StructAlt<A, Fs...>> {
    using Type = A;
    AltInfo info;
    RecordDesc<A, Fs...> record;

    void write_members(const A& v, Json& out) const { record.write_members(v, out); }
    Json write_content(const A& v) const { return record.write(v); }
    void write_members_text(const A& v, std::string& out, bool& first) const {
        record.write_members_text(v, out, first);
    }
    void write_content_text(const A& v, std::string& out) const { record.write_text(v, out); }
    bool writes_key(std::string_view key) const { return record.writes_key(key); }
    ReadStatus read_members(std::span<const Member* const> members, A& out) const {
        return record.read_members(members, out);
    }
    ReadStatus read_content(const Value& in, A& out) const { return record.read(in, out); }
    void describe(VariantSpec& v, TypeRegistry& r) const {
        v.payload = VariantSpec::Payload::Named;
        v.named = record.field_specs(r);
        auto attributes = record.attributes();
        // Appended rather than assigned, because spec() may already have put the rename attributes
        // of an explicit wire name into this list.
        v.attributes.insert(v.attributes.end(), attributes.begin(), attributes.end());
    }
};

template <class A>
struct NewtypeAlt : AltOptions<NewtypeAlt<A>> {
    using Type = A;
    AltInfo info;

    // True when the codec of A can both write and read bare members, which is what lets the
    // payload share an object with the tag. Having only one of the two does not count.
    static constexpr bool kRecordMembers =
        requires(const A& v, Json& j, std::span<const Member* const> m, A& out) {
        Codec<A>::write_members(v, j);
        Codec<A>::read_members(m, out);
    };

    // Tested apart from the check above, because a codec may offer members as JSON values without
    // offering them as text. The text path also needs writes_key to learn whether a member clashes
    // with the tag.
    static constexpr bool kRecordMembersText =
        requires(const A& v, std::string& text, bool& first, std::string_view key) {
        Codec<A>::write_members_text(v, text, first);
        { Codec<A>::writes_key(key) } -> std::same_as<bool>;
    };

    void write_members(const A& v, Json& out) const {
        if constexpr (kRecordMembers) {
            Codec<A>::write_members(v, out);
        }
    }
    Json write_content(const A& v) const { return Codec<A>::write(v); }
    void write_members_text(const A& v, std::string& out, bool& first) const {
        if constexpr (kRecordMembers && kRecordMembersText) {
            Codec<A>::write_members_text(v, out, first);
        }
    }
    void write_content_text(const A& v, std::string& out) const { append_wire_json(out, v); }
    // A record without a text writer for its members answers true, so that its union is
    // written through the JSON value.
    bool writes_key(std::string_view key) const {
        if constexpr (kRecordMembers && kRecordMembersText) {
            return Codec<A>::writes_key(key);
        } else {
            // False for a payload that is no record: it puts no members beside the tag, so no key
            // can repeat.
            return kRecordMembers;
        }
    }
    ReadStatus read_members(std::span<const Member* const> members, A& out) const {
        if constexpr (kRecordMembers) {
            return Codec<A>::read_members(members, out);
        } else {
            // The tagging is a run-time value, so this function must compile for payloads of every
            // kind. A payload that is no record is refused here when its union is read under an
            // internal tag.
            return std::unexpected(std::string("not a record"));
        }
    }
    ReadStatus read_content(const Value& in, A& out) const { return Codec<A>::read(in, out); }
    void describe(VariantSpec& v, TypeRegistry& r) const {
        v.payload = VariantSpec::Payload::Unnamed;
        v.unnamed.push_back(Codec<A>::spec(r));
    }
};

template <class A>
UnitAlt<A> unit_alt(std::string_view declared_name) {
    UnitAlt<A> alt;
    alt.info.declared = std::string(declared_name);
    return alt;
}
template <class A, class... Fs>
StructAlt<A, Fs...> struct_alt(RecordDesc<A, Fs...> record) {
    // The first two braces initialize the AltOptions base and `info`; the record comes third.
    // Reordering the members of StructAlt breaks this list.
    StructAlt<A, Fs...> alt{{}, {}, std::move(record)};
    // Read from alt.record because the parameter has been moved from by now. The record's own name
    // doubles as the variant's declared name.
    alt.info.declared = alt.record.info().name;
    return alt;
}
template <class A>
NewtypeAlt<A> newtype_alt(std::string_view declared_name) {
    NewtypeAlt<A> alt;
    alt.info.declared = std::string(declared_name);
    return alt;
}

enum class Tagging : std::uint8_t { Internal, Adjacent, Untagged };

struct TaggedInfo {
    std::string name;
    std::string module_path;
    std::string docs;
    Rename rename = Rename::None;
    // Stays in force when the builder chain names no tag.
    Tagging tagging = Tagging::Untagged;
    std::string tag;
    std::string content;
};

// The finished description of a union V. Its state is set up in the constructor, and the member
// functions after it are const, so one static instance can serve all uses of the type.
template <class V, class... Alts>
class TaggedDesc {
  public:
    using Base = VariantBase<V>;
    static constexpr std::size_t kCount = sizeof...(Alts);

    TaggedDesc(TaggedInfo info, Alts... alts) : info_(std::move(info)), alts_(std::move(alts)...) {
        // Settles the wire names once, in list order, so that wire_[I] belongs to alternative I.
        // An explicit name wins over the rename rule: "EndOfTrack" under SnakeCase becomes
        // "end_of_track", unless wire_name() gave another.
        std::apply(
            [&](const auto&... alt) {
                (wire_.push_back(alt.info.explicit_wire.empty()
                                     ? apply_to_variant(info_.rename, alt.info.declared)
                                     : alt.info.explicit_wire),
                 ...);
            },
            alts_);
        // The quoted forms are built once here so that write_text only appends. A tag of kind is
        // stored as "kind": with the quotes and the colon included.
        tag_key_ = quoted_json_string(info_.tag) + ':';
        content_key_ = quoted_json_string(info_.content) + ':';
        for (const auto& name : wire_) {
            quoted_wire_.push_back(quoted_json_string(name));
        }
    }

    const std::vector<std::string>& wire_names() const { return wire_; }

    // The text of `write(v)`, written directly. An alternative whose members could repeat the
    // tag (or a content key equal to the tag) is written through the JSON value instead, whose
    // object keeps one member per key.
    void write_text(const V& v, std::string& out) const {
        const Base& base = v;
        // The lambda takes the index as a template parameter because std::get<I> needs a
        // compile-time constant, while base.index() is known only at run time.
        with_alt(base.index(), [&]<std::size_t I>(const auto& alt) {
            const auto& payload = std::get<I>(base);
            switch (info_.tagging) {
                case Tagging::Internal: {
                    if (alt.writes_key(info_.tag)) {
                        // The return leaves the lambda only. Nothing has been appended to `out`
                        // before this point, so the fallback does not follow a half-written
                        // object.
                        append_json_value(out, write(v));
                        return;
                    }
                    out += '{';
                    out += tag_key_;
                    out += quoted_wire_[I];
                    // The tag already stands in the object, so the payload's first member is not
                    // the first of the object and needs a comma before it. A unit adds nothing,
                    // which gives {"kind":"end_of_track"}.
                    bool first = false;
                    alt.write_members_text(payload, out, first);
                    out += '}';
                    break;
                }
                case Tagging::Adjacent:
                    if (info_.tag == info_.content) {
                        append_json_value(out, write(v));
                        return;
                    }
                    out += '{';
                    out += tag_key_;
                    out += quoted_wire_[I];
                    // A unit ends after its tag, with no content key at all. write() makes the
                    // same choice, and the two must stay in step because both describe one wire
                    // format.
                    if constexpr (!is_unit<std::remove_cvref_t<decltype(alt)>>()) {
                        out += ',';
                        out += content_key_;
                        alt.write_content_text(payload, out);
                    }
                    out += '}';
                    break;
                case Tagging::Untagged:
                    alt.write_content_text(payload, out);
                    break;
            }
        });
    }

    // Builds the JSON value that write_text mirrors as text. It also serves as the path for names
    // that could repeat, so a change to the format belongs in both functions.
    Json write(const V& v) const {
        const Base& base = v;
        Json out;
        with_alt(base.index(), [&]<std::size_t I>(const auto& alt) {
            const auto& payload = std::get<I>(base);
            switch (info_.tagging) {
                case Tagging::Internal:
                    out = Json::object();
                    out[info_.tag] = wire_[I];
                    alt.write_members(payload, out);
                    break;
                case Tagging::Adjacent:
                    out = Json::object();
                    out[info_.tag] = wire_[I];
                    if constexpr (!is_unit<std::remove_cvref_t<decltype(alt)>>()) {
                        out[info_.content] = alt.write_content(payload);
                    }
                    break;
                case Tagging::Untagged:
                    out = alt.write_content(payload);
                    break;
            }
        });
        return out;
    }

    ReadStatus read(const Value& in, V& out) const {
        switch (info_.tagging) {
            case Tagging::Internal:
                return read_internal(in, out);
            case Tagging::Adjacent:
                return read_adjacent(in, out);
            case Tagging::Untagged:
                return read_untagged(in, out);
        }
        return {};
    }

    TypeSpec spec(TypeRegistry& r) const {
        const std::string id = info_.module_path + "::" + info_.name;
        // The type is described only when the registry grants the reservation. Reserving comes
        // before the alternatives are described because a payload's spec can lead back to this
        // same union; a later call then finds the id taken and returns just the reference.
        if (r.reserve(id)) {
            NamedTypeSpec named;
            named.name = info_.name;
            named.module_path = info_.module_path;
            named.docs = info_.docs;
            if (info_.rename != Rename::None) {
                named.attributes.push_back(
                    {"rename_all.write", std::string(rename_rule_name(info_.rename))});
                named.attributes.push_back(
                    {"rename_all.read", std::string(rename_rule_name(info_.rename))});
            }
            switch (info_.tagging) {
                case Tagging::Internal:
                    named.attributes.push_back({"tag", info_.tag});
                    break;
                case Tagging::Adjacent:
                    named.attributes.push_back({"tag", info_.tag});
                    named.attributes.push_back({"content", info_.content});
                    break;
                case Tagging::Untagged:
                    named.attributes.push_back({"untagged", ""});
                    break;
            }
            named.definition.form = TypeSpec::Form::Choice;
            std::size_t i = 0;
            std::apply(
                [&](const auto&... alt) {
                    (
                        [&] {
                            VariantSpec v;
                            v.declared_name = alt.info.declared;
                            // The comma fold runs left to right, so `i` advances in step with the
                            // tuple and picks the wire name of the alternative at hand.
                            v.wire_name = wire_[i++];
                            v.docs = alt.info.docs;
                            if (!alt.info.explicit_wire.empty()) {
                                v.attributes.push_back({"rename.write", alt.info.explicit_wire});
                                v.attributes.push_back({"rename.read", alt.info.explicit_wire});
                            }
                            alt.describe(v, r);
                            named.definition.variants.push_back(std::move(v));
                        }(),
                        ...);
                },
                alts_);
            r.set(id, std::move(named));
        }
        // Returned whether or not this call did the registering, so users of the type refer to it
        // by id, such as zuno_domain::playback::SleepTimerSpec, instead of embedding the
        // definition.
        return TypeSpec::reference(id);
    }

  private:
    // Tells UnitAlt apart from the other alternatives by type, not by whether the payload is
    // empty. A newtype_alt over an empty struct therefore still gets a content key.
    template <class Alt>
    static constexpr bool is_unit() {
        return requires {
            typename Alt::Type;
        }
        &&std::is_same_v<Alt, UnitAlt<typename Alt::Type>>;
    }

    // Calls f.template operator()<I>(alt_I) for the alternative at `index`.
    template <class F>
    void with_alt(std::size_t index, F&& f) const {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((index == I ? (f.template operator()<I>(std::get<I>(alts_)), true) : false) || ...);
        }
        (std::make_index_sequence<kCount>{});
    }

    // Reads one payload through `reader` and stores it in `out` only on success, so a failed
    // attempt leaves `out` as it was. read_untagged relies on this while it tries one alternative
    // after another.
    template <std::size_t I, class Alt, class Reader>
    ReadStatus read_alt(const Alt&, V& out, Reader&& reader) const {
        // Starts from a value-initialized payload, so each alternative's type must be
        // default-constructible.
        std::variant_alternative_t<I, Base> payload{};
        auto status = reader(payload);
        if (status) {
            // Constructs by index rather than by type, which stays unambiguous even when two
            // alternatives hold the same type. V must inherit the variant's constructors for this
            // to compile.
            out = V(std::in_place_index<I>, std::move(payload));
        }
        return status;
    }

    ReadStatus read_internal(const Value& in, V& out) const {
        if (in.kind() != Value::Kind::Object) {
            return std::unexpected(invalid_type(in, "internally tagged enum " + info_.name));
        }
        std::optional<std::size_t> index;
        // Pointers to the members other than the tag, in input order. They point into `in` and are
        // used before this function returns. Collecting them lets the tag appear anywhere in the
        // object.
        std::vector<const Member*> rest;
        for (const auto& m : in.as_object()) {
            if (m.first == info_.tag) {
                // A second tag is refused even if it names the same variant. An unknown name in
                // the first tag is reported sooner, because the identifier is read as soon as it
                // is met.
                if (index) {
                    return std::unexpected(duplicate_field(info_.tag));
                }
                std::size_t found = 0;
                auto status = read_variant_identifier(m.second, wire_, found);
                if (!status) {
                    return status;
                }
                index = found;
            } else {
                rest.push_back(&m);
            }
        }
        if (!index) {
            return std::unexpected(missing_field(info_.tag));
        }
        ReadStatus status;
        with_alt(*index, [&]<std::size_t I>(const auto& alt) {
            // `found` is a position in wire_, which holds one name per alternative, so it also
            // selects the matching tuple element. The payload sees only the remaining members,
            // never the tag.
            status = read_alt<I>(alt, out,
                                 [&](auto& payload) { return alt.read_members(rest, payload); });
        });
        return status;
    }

    // Accepts two shapes: an array of variant name and payload, or an object with tag and content
    // keys. Both end in read_alt with the alternative's content reader.
    ReadStatus read_adjacent(const Value& in, V& out) const {
        const std::string expected = "adjacently tagged enum " + info_.name;
        if (in.kind() == Value::Kind::Array) {
            const Array& elements = in.as_array();
            if (elements.empty()) {
                return std::unexpected(invalid_length(0, expected));
            }
            std::size_t index = 0;
            auto status = read_variant_identifier(elements[0], wire_, index);
            if (!status) {
                return status;
            }
            bool unit = false;
            with_alt(index, [&]<std::size_t I>(const auto& alt) {
                unit = is_unit<std::remove_cvref_t<decltype(alt)>>();
            });
            if (elements.size() == 1) {
                // A name alone is enough for a unit only: ["end_of_track"] reads, while a
                // one-element array naming a variant with payload is an invalid length. The
                // missing_content_reads_as_null option is not consulted in this shape.
                if (!unit) {
                    return std::unexpected(invalid_length(1, expected));
                }
                with_alt(index, [&]<std::size_t I>(const auto& alt) {
                    status = read_alt<I>(alt, out, [&](auto& payload) {
                        return alt.read_content(Value::null(), payload);
                    });
                });
                return status;
            }
            with_alt(index, [&]<std::size_t I>(const auto& alt) {
                status = read_alt<I>(alt, out, [&](auto& payload) {
                    return alt.read_content(elements[1], payload);
                });
            });
            // Checked after the payload has been read, so for an array of three elements an error
            // in the second is reported in preference to the wrong length.
            if (status && elements.size() > 2) {
                return std::unexpected(invalid_length(elements.size(), kFewerElements));
            }
            return status;
        }
        if (in.kind() != Value::Kind::Object) {
            return std::unexpected(invalid_type(in, expected));
        }
        // The scan only notes where tag and content are, since the content may come first and
        // cannot be read until the tag has chosen the alternative. Keys other than these two are
        // passed over.
        const Value* tag = nullptr;
        const Value* content = nullptr;
        for (const auto& [key, value] : in.as_object()) {
            if (key == info_.tag) {
                if (tag) {
                    return std::unexpected(duplicate_field(info_.tag));
                }
                tag = &value;
            } else if (key == info_.content) {
                if (content) {
                    return std::unexpected(duplicate_field(info_.content));
                }
                content = &value;
            }
        }
        if (!tag) {
            return std::unexpected(missing_field(info_.tag));
        }
        std::size_t index = 0;
        auto status = read_variant_name(*tag, wire_, "string or map", index);
        if (!status) {
            return status;
        }
        with_alt(index, [&]<std::size_t I>(const auto& alt) {
            if (!content) {
                // An absent content differs from a null one: it is turned into null only for units
                // and for alternatives that opted in. For the rest it is a missing field, even if
                // their payload could read null.
                if (is_unit<std::remove_cvref_t<decltype(alt)>>() ||
                    alt.info.missing_content_reads_as_null) {
                    status = read_alt<I>(alt, out, [&](auto& payload) {
                        return alt.read_content(Value::null(), payload);
                    });
                } else {
                    status = std::unexpected(missing_field(info_.content));
                }
                return;
            }
            status = read_alt<I>(
                alt, out, [&](auto& payload) { return alt.read_content(*content, payload); });
        });
        return status;
    }

    ReadStatus read_untagged(const Value& in, V& out) const {
        bool matched = false;
        // Once `matched` is true, the || keeps later readers from running, so the first fit stays
        // in `out`. Order therefore decides between overlapping alternatives: with two units in
        // the list, null always gives the earlier one.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((matched = matched || static_cast<bool>(read_alt<I>(
                                       std::get<I>(alts_), out,
                                       [&](auto& payload) {
                                           return std::get<I>(alts_).read_content(in, payload);
                                       }))),
             ...);
        }
        (std::make_index_sequence<kCount>{});
        // The errors of the single attempts are dropped, and the caller gets one message that
        // names the union.
        if (!matched) {
            return std::unexpected("data did not match any variant of untagged enum " + info_.name);
        }
        return {};
    }

    TaggedInfo info_;
    std::tuple<Alts...> alts_;
    // Wire names by alternative index; readers search it and writers index it, so its order must
    // match alts_.
    std::vector<std::string> wire_;
    std::vector<std::string> quoted_wire_;  // each variant's wire name as JSON text
    std::string tag_key_;                   // the tag quoted, with its colon
    std::string content_key_;               // the content key quoted, with its colon
};

// Collects the options of a union before its alternatives are known. The rename rule is only
// stored here and takes effect when TaggedDesc is constructed. The setters need an rvalue, so a
// chain is written as one expression starting at tagged().
template <class V>
class TaggedBuilder {
  public:
    TaggedBuilder(std::string_view name, std::string_view module_path) {
        info_.name = std::string(name);
        info_.module_path = std::string(module_path);
    }
    TaggedBuilder doc(std::initializer_list<std::string_view> lines) && {
        info_.docs = doc_text(lines);
        return std::move(*this);
    }
    TaggedBuilder rename_all(Rename rule) && {
        info_.rename = rule;
        return std::move(*this);
    }
    // {"<tag>": "<variant>", ...the payload's members}; the tag is written first.
    TaggedBuilder internal_tag(std::string_view tag) && {
        info_.tagging = Tagging::Internal;
        info_.tag = std::string(tag);
        return std::move(*this);
    }
    // {"<tag>": "<variant>", "<content>": payload}; also read from [variant, payload].
    TaggedBuilder adjacent_tag(std::string_view tag, std::string_view content) && {
        info_.tagging = Tagging::Adjacent;
        info_.tag = std::string(tag);
        info_.content = std::string(content);
        return std::move(*this);
    }
    // The payload alone; reading tries the alternatives in order and takes the first that fits.
    TaggedBuilder untagged() && {
        info_.tagging = Tagging::Untagged;
        return std::move(*this);
    }

    template <class... Alts>
    TaggedDesc<V, Alts...> alternatives(Alts... alts) && {
        using Base = VariantBase<V>;
        // Without an entry for each alternative, a value held by an unlisted one would find no
        // match in with_alt when written.
        static_assert(sizeof...(Alts) == std::variant_size_v<Base>,
                      "the description must list every alternative of the variant");
        check<Alts...>(std::make_index_sequence<sizeof...(Alts)>{});
        return TaggedDesc<V, Alts...>(std::move(info_), std::move(alts)...);
    }

  private:
    template <class... Alts, std::size_t... I>
    static constexpr void check(std::index_sequence<I...>) {
        using Base = VariantBase<V>;
        // Compares types position by position, because list position and variant index are used
        // interchangeably. Swapping SleepEndOfTrack and SleepEndOfQueue fails to compile; the
        // declared name strings are not part of this check.
        static_assert(
            (std::is_same_v<typename Alts::Type, std::variant_alternative_t<I, Base>> && ...),
            "alternatives must be listed in the variant's order");
    }

    TaggedInfo info_;
};

template <class V>
TaggedBuilder<V> tagged(std::string_view name, std::string_view module_path) {
    return TaggedBuilder<V>(name, module_path);
}

}  // namespace zuno::domain::wire
