#pragma once
// Records: a plain aggregate struct described once, field by field.
//
//   template <> struct wire::Declare<PlaySource> {
//       static const auto& get() {
//           static const auto d = wire::record<PlaySource>("PlaySource", "zuno_domain::playback")
//               .doc({"Where one queue entry came from."})
//               .rename_all(wire::Rename::CamelCase)
//               .fields(wire::field(&PlaySource::kind, "kind"),
//                       wire::field(&PlaySource::id, "id"),
//                       wire::field(&PlaySource::label, "label").doc({"Display name."}));
//           return d;
//       }
//   };
//
// Every member of the aggregate must be listed, in declaration order: the field count and the
// member types are checked at compile time against the aggregate (Boost.PFR).
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/pfr/core.hpp>

#include "zuno/domain/wire/codec.hpp"
#include "zuno/domain/wire/rename.hpp"

namespace zuno::domain::wire {

// What a record field says about itself besides its member: its declared snake_case name and
// its markers.
struct FieldMarks {
    std::string_view declared;
    std::string explicit_wire;  // a wire name of its own, for writing and reading
    std::string docs;
    bool nullable_mark = false;
    bool omit_when_absent = false;  // an absent optional leaves the key out when writing
    bool skip_writing = false;
    bool skip_reading = false;
    bool default_when_missing = false;  // a missing key takes the default record's value
    bool untyped = false;               // described without a type (core-only members)
    bool omit_when_empty = false;       // an empty list leaves the key out when writing
};

// The registry's description of a field; `type` is left out for an untyped one.
FieldSpec describe_field(const FieldMarks& field, const std::string& wire_name,
                         std::optional<TypeSpec> type, bool optional_member);

// One field of a record: the member, its declared snake_case name and its markers.
template <class T, class M>
struct FieldDesc : FieldMarks {
    using Owner = T;
    using Member = M;

    M T::*member;

    // Documentation, one entry per source line ("" for an empty line).
    FieldDesc doc(std::initializer_list<std::string_view> lines) && {
        docs = doc_text(lines);
        return std::move(*this);
    }
    FieldDesc wire_name(std::string_view name) && {
        explicit_wire = std::string(name);
        return std::move(*this);
    }
    // Marks the field nullable for the bindings (optional members are nullable already).
    FieldDesc nullable() && {
        nullable_mark = true;
        return std::move(*this);
    }
    // Leaves the key out when the optional is absent; a present value (a present JSON null
    // included) is written. Reading: a missing key is absent.
    FieldDesc omit_if_absent() && {
        static_assert(kIsOptional<M>, "omit_if_absent needs an optional member");
        omit_when_absent = true;
        return std::move(*this);
    }
    // Leaves the key out when the list is empty; a missing key reads as the empty list.
    FieldDesc omit_if_empty() && {
        omit_when_empty = default_when_missing = true;
        return std::move(*this);
    }
    FieldDesc skip() && {
        skip_writing = skip_reading = true;
        return std::move(*this);
    }
    // Never written nor read, and described to the registry without a type: for members that
    // stay in the core and whose type is no wire type.
    FieldDesc skip_untyped() && {
        skip_writing = skip_reading = untyped = true;
        return std::move(*this);
    }
    FieldDesc skip_when_writing() && {
        skip_writing = true;
        return std::move(*this);
    }
    FieldDesc skip_when_reading() && {
        skip_reading = true;
        return std::move(*this);
    }
    FieldDesc default_if_missing() && {
        default_when_missing = true;
        return std::move(*this);
    }
};

template <class T, class M>
FieldDesc<T, M> field(M T::*member, std::string_view declared_name) {
    FieldDesc<T, M> desc{};
    desc.declared = declared_name;
    desc.member = member;
    return desc;
}

// What a record says about itself besides its fields.
struct RecordInfo {
    std::string name;
    std::string module_path;
    std::string docs;
    Rename rename = Rename::None;
    bool deny_unknown = false;
    bool sorted_keys = false;
    bool has_defaults = false;
    bool object_only = false;  // the array form is refused
    std::string expected;      // the reading errors' expected text ("struct Name")
};

// The record's attributes for the registry (rename rules, defaults, unknown fields, order).
std::vector<Attribute> record_attributes(const RecordInfo& info);

// Appends written members to `out`, in ascending byte order of their keys when `sorted` (a
// stable sort), else in the given order.
void append_members(std::vector<std::pair<std::string, Json>> members, bool sorted, Json& out);

template <class T, class... Fs>
class RecordDesc {
  public:
    static constexpr std::size_t kCount = sizeof...(Fs);

    RecordDesc(RecordInfo info, std::function<T()> make_default, Fs... fields)
        : info_(std::move(info)), make_default_(std::move(make_default)), fields_(fields...) {
        std::size_t i = 0;
        for_each([&](const auto& f) {
            using M = typename std::remove_cvref_t<decltype(f)>::Member;
            if constexpr (!WireType<M>) {
                if (!f.untyped) {
                    // A member whose type has no codec can only be a skipped, untyped one.
                    std::fputs("wire record member without a codec must be skip_untyped\n", stderr);
                    std::abort();
                }
            }
            wire_[i] = f.explicit_wire.empty() ? apply_to_field(info_.rename, f.declared)
                                               : f.explicit_wire;
            readable_[i] = !f.skip_reading;
            writable_[i] = !f.skip_writing;
            key_text_[i] = quoted_json_string(wire_[i]) + ':';
            ++i;
        });
        for (std::size_t j = 0; j < kCount; ++j) {
            if (readable_[j]) {
                readable_names_.push_back(wire_[j]);
            }
            for (std::size_t k = 0; k < j; ++k) {
                if (writable_[j] && writable_[k] && wire_[j] == wire_[k]) {
                    repeated_keys_ = true;
                }
            }
        }
        for (std::size_t j = 0; j < kCount; ++j) {
            write_order_[j] = j;
        }
        if (info_.sorted_keys) {
            std::stable_sort(write_order_.begin(), write_order_.end(),
                             [&](std::size_t a, std::size_t b) { return wire_[a] < wire_[b]; });
        }
    }

    const RecordInfo& info() const { return info_; }
    const std::string& wire_name_of(std::size_t index) const { return wire_[index]; }
    T make_default() const { return make_default_(); }

    Json write(const T& v) const {
        Json out = Json::object();
        write_members(v, out);
        return out;
    }

    // Appends the record's members to `out` (used by internally tagged unions, whose tag
    // comes first).
    void write_members(const T& v, Json& out) const {
        std::vector<std::pair<std::string, Json>> members;
        std::size_t i = 0;
        for_each([&](const auto& f) {
            const std::size_t index = i++;
            if (f.skip_writing) {
                return;
            }
            using M = typename std::remove_cvref_t<decltype(f)>::Member;
            if constexpr (WireType<M>) {
                const auto& member = v.*(f.member);
                if constexpr (kIsOptional<M>) {
                    if (f.omit_when_absent && !member.has_value()) {
                        return;
                    }
                }
                if constexpr (requires { member.empty(); }) {
                    if (f.omit_when_empty && member.empty()) {
                        return;
                    }
                }
                members.emplace_back(wire_[index], Codec<M>::write(member));
            }
        });
        append_members(std::move(members), info_.sorted_keys, out);
    }

    // The text of `write(v)`, written directly.
    void write_text(const T& v, std::string& out) const {
        out += '{';
        bool first = true;
        write_members_text(v, out, first);
        out += '}';
    }

    // The text of the members `write_members` appends, each after a comma unless `first`
    // (cleared once a member is written).
    void write_members_text(const T& v, std::string& out, bool& first) const {
        if (repeated_keys_) {
            // Two fields share a key: the later value takes the earlier one's place, as the
            // JSON object does.
            Json object = Json::object();
            write_members(v, object);
            for (const auto& [key, json] : object.items()) {
                if (!first) {
                    out += ',';
                }
                first = false;
                append_json_string(out, key);
                out += ':';
                append_json_value(out, json);
            }
            return;
        }
        if (info_.sorted_keys) {
            for (const std::size_t index : write_order_) {
                std::size_t i = 0;
                for_each([&](const auto& f) {
                    if (i++ == index) {
                        write_field_text(f, index, v, out, first);
                    }
                });
            }
            return;
        }
        std::size_t i = 0;
        for_each([&](const auto& f) { write_field_text(f, i++, v, out, first); });
    }

    // Whether a written member can have the key `key` (an internally tagged union's tag must
    // not be one).
    bool writes_key(std::string_view key) const {
        for (std::size_t j = 0; j < kCount; ++j) {
            if (writable_[j] && wire_[j] == key) {
                return true;
            }
        }
        return false;
    }

    // An object (members in visiting order) or, unless the record reads from objects only, the
    // array form (values in declaration order).
    ReadStatus read(const Value& in, T& out) const {
        if (in.kind() == Value::Kind::Object) {
            std::vector<const Member*> members;
            members.reserve(in.as_object().size());
            for (const auto& m : in.as_object()) {
                members.push_back(&m);
            }
            return read_members(members, out);
        }
        if (in.kind() == Value::Kind::Array && !info_.object_only) {
            return read_array(in.as_array(), out);
        }
        return std::unexpected(invalid_type(in, info_.expected));
    }

    ReadStatus read_members(std::span<const Member* const> members, T& out) const {
        out = make_default_();
        std::bitset<kCount == 0 ? 1 : kCount> seen;
        for (const Member* m : members) {
            const std::string& key = m->first;
            std::size_t index = kCount;
            for (std::size_t j = 0; j < kCount; ++j) {
                if (readable_[j] && wire_[j] == key) {
                    index = j;
                    break;
                }
            }
            if (index == kCount) {
                if (info_.deny_unknown) {
                    return std::unexpected(unknown_field(key, names_view(readable_names_)));
                }
                continue;
            }
            if (seen[index]) {
                return std::unexpected(duplicate_field(key));
            }
            seen[index] = true;
            auto status = read_field(index, m->second, out);
            if (!status) {
                return status;
            }
        }
        ReadStatus status;
        std::size_t i = 0;
        for_each([&](const auto& f) {
            const std::size_t index = i++;
            if (!status || !readable_[index] || seen[index]) {
                return;
            }
            if (f.default_when_missing || info_.has_defaults) {
                return;  // keeps the default record's value
            }
            using M = typename std::remove_cvref_t<decltype(f)>::Member;
            if constexpr (kIsOptional<M>) {
                (out.*(f.member)).reset();
            } else {
                status = std::unexpected(missing_field(wire_[index]));
            }
        });
        return status;
    }

    TypeSpec spec(TypeRegistry& r) const {
        const std::string id = info_.module_path + "::" + info_.name;
        if (r.reserve(id)) {
            NamedTypeSpec named;
            named.name = info_.name;
            named.module_path = info_.module_path;
            named.docs = info_.docs;
            named.attributes = attributes();
            named.definition.form = TypeSpec::Form::Record;
            named.definition.fields = field_specs(r);
            r.set(id, std::move(named));
        }
        return TypeSpec::reference(id);
    }

    std::vector<Attribute> attributes() const { return record_attributes(info_); }

    std::vector<FieldSpec> field_specs(TypeRegistry& r) const {
        std::vector<FieldSpec> out;
        std::size_t i = 0;
        for_each([&](const auto& f) {
            using M = typename std::remove_cvref_t<decltype(f)>::Member;
            std::optional<TypeSpec> type;
            if constexpr (WireType<M>) {
                if (!f.untyped) {
                    type = Codec<M>::spec(r);
                }
            }
            out.push_back(describe_field(f, wire_[i++], std::move(type), kIsOptional<M>));
        });
        return out;
    }

  private:
    template <class F>
    void for_each(F&& f) const {
        std::apply([&](const auto&... field) { (f(field), ...); }, fields_);
    }

    template <class F>
    void write_field_text(const F& f, std::size_t index, const T& v, std::string& out,
                          bool& first) const {
        if (f.skip_writing) {
            return;
        }
        using M = typename F::Member;
        if constexpr (WireType<M>) {
            const auto& member = v.*(f.member);
            if constexpr (kIsOptional<M>) {
                if (f.omit_when_absent && !member.has_value()) {
                    return;
                }
            }
            if constexpr (requires { member.empty(); }) {
                if (f.omit_when_empty && member.empty()) {
                    return;
                }
            }
            if (!first) {
                out += ',';
            }
            first = false;
            out += key_text_[index];
            append_wire_json(out, member);
        }
    }

    ReadStatus read_field(std::size_t index, const Value& value, T& out) const {
        ReadStatus status;
        std::size_t i = 0;
        for_each([&](const auto& f) {
            if (i++ == index) {
                using M = typename std::remove_cvref_t<decltype(f)>::Member;
                if constexpr (WireType<M>) {
                    status = Codec<M>::read(value, out.*(f.member));
                }
            }
        });
        return status;
    }

    ReadStatus read_array(const Array& elements, T& out) const {
        out = make_default_();
        std::size_t next = 0;  // next element to take
        std::size_t readable_count = readable_names_.size();
        for (std::size_t index = 0; index < kCount; ++index) {
            if (!readable_[index]) {
                continue;
            }
            if (next >= elements.size()) {
                if (info_.has_defaults) {
                    break;
                }
                return std::unexpected(invalid_length(
                    elements.size(),
                    info_.expected + " with " + std::to_string(readable_count) + " elements"));
            }
            auto status = read_field(index, elements[next++], out);
            if (!status) {
                return status;
            }
        }
        if (elements.size() > readable_count) {
            return std::unexpected(invalid_length(elements.size(), kFewerElements));
        }
        return {};
    }

    RecordInfo info_;
    std::function<T()> make_default_;
    std::tuple<Fs...> fields_;
    std::array<std::string, kCount> wire_;
    std::array<bool, kCount> readable_{};
    std::array<bool, kCount> writable_{};
    std::array<std::string, kCount> key_text_;       // each wire name quoted, with its colon
    std::array<std::size_t, kCount> write_order_{};  // field indices in writing order
    bool repeated_keys_ = false;                     // two written fields share a wire name
    std::vector<std::string> readable_names_;
};

// The builder of a record description: options first, then `.fields(...)`.
template <class T>
class RecordBuilder {
  public:
    RecordBuilder(std::string_view name, std::string_view module_path) {
        info_.name = std::string(name);
        info_.module_path = std::string(module_path);
        info_.expected = "struct " + info_.name;
    }

    RecordBuilder doc(std::initializer_list<std::string_view> lines) && {
        info_.docs = doc_text(lines);
        return std::move(*this);
    }
    RecordBuilder rename_all(Rename rule) && {
        info_.rename = rule;
        return std::move(*this);
    }
    // Keys that name no field are refused ("unknown field ..."), instead of skipped.
    RecordBuilder deny_unknown_fields() && {
        info_.deny_unknown = true;
        return std::move(*this);
    }
    // Writes the members in ascending byte order of their keys instead of declaration order.
    RecordBuilder write_sorted() && {
        info_.sorted_keys = true;
        return std::move(*this);
    }
    // Every missing key takes the value of the default record (T{} or `make_default()`), and a
    // short array form leaves the later fields at their defaults.
    RecordBuilder defaults(std::function<T()> make_default = [] { return T{}; }) && {
        info_.has_defaults = true;
        make_default_ = std::move(make_default);
        return std::move(*this);
    }
    // Reads from an object only: the array form is refused as any other non-object value
    // ("invalid type: sequence, expected struct Name").
    RecordBuilder object_only() && {
        info_.object_only = true;
        return std::move(*this);
    }
    // The text that reading errors expect ("struct Name" by default).
    RecordBuilder expected_text(std::string_view text) && {
        info_.expected = std::string(text);
        return std::move(*this);
    }

    template <class... Fs>
    RecordDesc<T, Fs...> fields(Fs... fs) && {
        static_assert((std::is_same_v<typename Fs::Owner, T> && ...),
                      "every field must be a member of the record");
        static_assert(std::is_aggregate_v<T>, "wire records must be plain aggregates");
        static_assert(boost::pfr::tuple_size_v<T> == sizeof...(Fs),
                      "the description must list every member of the record");
        check_order<Fs...>(std::make_index_sequence<sizeof...(Fs)>{});
        return RecordDesc<T, Fs...>(std::move(info_), std::move(make_default_), std::move(fs)...);
    }

  private:
    template <class... Fs, std::size_t... I>
    static constexpr void check_order(std::index_sequence<I...>) {
        static_assert(
            (std::is_same_v<typename Fs::Member, boost::pfr::tuple_element_t<I, T>> && ...),
            "fields must be listed in the record's declaration order");
    }

    RecordInfo info_;
    std::function<T()> make_default_ = [] { return T{}; };
};

template <class T>
RecordBuilder<T> record(std::string_view name, std::string_view module_path) {
    return RecordBuilder<T>(name, module_path);
}

}  // namespace zuno::domain::wire
