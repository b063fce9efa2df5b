#pragma once
// Choices of unit variants (plain enums), written as one JSON string, the variant's wire name.
//
//   template <> struct wire::Declare<Severity> {
//       static const auto& get() {
//           static const auto d = wire::choice<Severity>("Severity", "zuno_domain::severity")
//               .doc({"How serious an error is."})
//               .rename_all(wire::Rename::Lowercase)
//               .variants({wire::variant(Severity::Critical, "Critical").doc({"..."}), ...});
//           return d;
//       }
//   };
//
// The variants must be listed in declaration order with underlying values 0, 1, 2, ...; a
// description that skips one aborts when it is built (every test that touches the type sees it).
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/wire/codec.hpp"
#include "zuno/domain/wire/rename.hpp"

namespace zuno::domain::wire {

template <class E>
struct VariantDesc {
    E value;
    std::string_view declared;
    std::string explicit_wire;
    std::string docs;

    VariantDesc doc(std::initializer_list<std::string_view> lines) && {
        docs = doc_text(lines);
        return std::move(*this);
    }
    VariantDesc wire_name(std::string_view name) && {
        explicit_wire = std::string(name);
        return std::move(*this);
    }
};

template <class E>
VariantDesc<E> variant(E value, std::string_view declared_name) {
    return VariantDesc<E>{value, declared_name, {}, {}};
}

// Reads a variant name as the enum readers do: a string that is one of `names`, or an object
// with exactly one key, one of `names`, whose value is null. `expected` is the text for other
// JSON types ("string or map"). Gives the index into `names`.
ReadStatus read_variant_name(const Value& in, const std::vector<std::string>& names,
                             std::string_view expected, std::size_t& index);
ReadStatus read_variant_name(const Value& in, std::span<const std::string_view> names,
                             std::string_view expected, std::size_t& index);
// The variant identifier of a tag: a string that is one of `names`.
ReadStatus read_variant_identifier(const Value& in, const std::vector<std::string>& names,
                                   std::size_t& index);

void abort_on_bad_description(std::string_view type_name, std::string_view problem);

// What a choice's description holds besides its enum type: the variants by index (their
// declaration order). Everything that does not need the enum is done once, here.
class ChoiceCore {
  public:
    struct Variant {
        std::string declared;
        std::string explicit_wire;
        std::string docs;
    };

    ChoiceCore(std::string name, std::string module_path, std::string docs, Rename rename,
               std::vector<Variant> variants);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& wire_names() const { return wire_; }
    std::size_t size() const { return variants_.size(); }

    // The wire name of a variant index ("" past the end).
    std::string_view wire_name(std::size_t index) const;
    // The index of an exact wire name.
    std::optional<std::size_t> from_wire(std::string_view name) const;
    Json write(std::size_t index) const;
    // The text `write` gives: the quoted wire name, null past the end.
    void write_text(std::size_t index, std::string& out) const;
    ReadStatus read(const Value& in, std::size_t& index) const;
    TypeSpec spec(TypeRegistry& r) const;

  private:
    std::string name_;
    std::string module_path_;
    std::string docs_;
    Rename rename_;
    std::vector<Variant> variants_;
    std::vector<std::string> wire_;
    std::vector<std::string> quoted_;  // each wire name as JSON text ("null" for an empty one)
};

template <class E>
class ChoiceDesc {
  public:
    ChoiceDesc(std::string name, std::string module_path, std::string docs, Rename rename,
               std::vector<VariantDesc<E>> variants)
        : core_(make_core(std::move(name), std::move(module_path), std::move(docs), rename,
                          std::move(variants))) {}

    const std::string& name() const { return core_.name(); }
    const std::vector<std::string>& wire_names() const { return core_.wire_names(); }
    std::size_t size() const { return core_.size(); }

    // The wire name of a value ("" for a value the description does not list).
    std::string_view wire_name(E value) const {
        return core_.wire_name(static_cast<std::size_t>(value));
    }
    // The value of an exact wire name.
    std::optional<E> from_wire(std::string_view name) const {
        auto index = core_.from_wire(name);
        return index ? std::optional<E>(static_cast<E>(*index)) : std::nullopt;
    }

    Json write(E v) const { return core_.write(static_cast<std::size_t>(v)); }
    void write_text(E v, std::string& out) const {
        core_.write_text(static_cast<std::size_t>(v), out);
    }
    ReadStatus read(const Value& in, E& out) const {
        std::size_t index = 0;
        auto status = core_.read(in, index);
        if (status) {
            out = static_cast<E>(index);
        }
        return status;
    }

    TypeSpec spec(TypeRegistry& r) const { return core_.spec(r); }

  private:
    // The variants' values must be their indices (declaration order, from 0).
    static ChoiceCore make_core(std::string name, std::string module_path, std::string docs,
                                Rename rename, std::vector<VariantDesc<E>> variants) {
        std::vector<ChoiceCore::Variant> core_variants;
        core_variants.reserve(variants.size());
        for (std::size_t i = 0; i < variants.size(); ++i) {
            auto& v = variants[i];
            if (static_cast<std::size_t>(v.value) != i) {
                abort_on_bad_description(name, "variants must be listed in declaration order");
            }
            core_variants.push_back(
                {std::string(v.declared), std::move(v.explicit_wire), std::move(v.docs)});
        }
        return ChoiceCore(std::move(name), std::move(module_path), std::move(docs), rename,
                          std::move(core_variants));
    }

    ChoiceCore core_;
};

template <class E>
class ChoiceBuilder {
  public:
    ChoiceBuilder(std::string_view name, std::string_view module_path)
        : name_(name), module_path_(module_path) {}
    ChoiceBuilder doc(std::initializer_list<std::string_view> lines) && {
        docs_ = doc_text(lines);
        return std::move(*this);
    }
    ChoiceBuilder rename_all(Rename rule) && {
        rename_ = rule;
        return std::move(*this);
    }
    ChoiceDesc<E> variants(std::vector<VariantDesc<E>> variants) && {
        return ChoiceDesc<E>(std::move(name_), std::move(module_path_), std::move(docs_), rename_,
                             std::move(variants));
    }

  private:
    std::string name_;
    std::string module_path_;
    std::string docs_;
    Rename rename_ = Rename::None;
};

template <class E>
ChoiceBuilder<E> choice(std::string_view name, std::string_view module_path) {
    return ChoiceBuilder<E>(name, module_path);
}

// The wire name of a declared choice value.
template <Declared E>
requires std::is_enum_v<E> std::string_view wire_name(E value) {
    return Declare<E>::get().wire_name(value);
}

}  // namespace zuno::domain::wire
