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
// The variant identifier of a tag: a string that is one of `names`.
ReadStatus read_variant_identifier(const Value& in, const std::vector<std::string>& names,
                                   std::size_t& index);

void abort_on_bad_description(std::string_view type_name, std::string_view problem);

template <class E>
class ChoiceDesc {
  public:
    ChoiceDesc(std::string name, std::string module_path, std::string docs, Rename rename,
               std::vector<VariantDesc<E>> variants)
        : name_(std::move(name))
        , module_path_(std::move(module_path))
        , docs_(std::move(docs))
        , rename_(rename)
        , variants_(std::move(variants)) {
        for (std::size_t i = 0; i < variants_.size(); ++i) {
            if (static_cast<std::size_t>(variants_[i].value) != i) {
                abort_on_bad_description(name_, "variants must be listed in declaration order");
            }
            const auto& v = variants_[i];
            wire_.push_back(v.explicit_wire.empty() ? apply_to_variant(rename_, v.declared)
                                                    : v.explicit_wire);
        }
    }

    const std::string& name() const { return name_; }
    const std::vector<std::string>& wire_names() const { return wire_; }
    std::size_t size() const { return variants_.size(); }

    // The wire name of a value ("" for a value the description does not list).
    std::string_view wire_name(E value) const {
        auto index = static_cast<std::size_t>(value);
        return index < wire_.size() ? std::string_view(wire_[index]) : std::string_view();
    }
    // The value of an exact wire name.
    std::optional<E> from_wire(std::string_view name) const {
        for (std::size_t i = 0; i < wire_.size(); ++i) {
            if (wire_[i] == name) {
                return variants_[i].value;
            }
        }
        return std::nullopt;
    }

    Json write(E v) const {
        auto name = wire_name(v);
        return name.empty() ? Json(nullptr) : Json(std::string(name));
    }
    ReadStatus read(const Value& in, E& out) const {
        std::size_t index = 0;
        auto status = read_variant_name(in, wire_, "string or map", index);
        if (status) {
            out = variants_[index].value;
        }
        return status;
    }

    TypeSpec spec(TypeRegistry& r) const {
        const std::string id = module_path_ + "::" + name_;
        if (r.reserve(id)) {
            NamedTypeSpec named;
            named.name = name_;
            named.module_path = module_path_;
            named.docs = docs_;
            if (rename_ != Rename::None) {
                named.attributes.push_back(
                    {"rename_all.write", std::string(rename_rule_name(rename_))});
                named.attributes.push_back(
                    {"rename_all.read", std::string(rename_rule_name(rename_))});
            }
            named.definition.form = TypeSpec::Form::Choice;
            for (std::size_t i = 0; i < variants_.size(); ++i) {
                VariantSpec v;
                v.declared_name = std::string(variants_[i].declared);
                v.wire_name = wire_[i];
                v.docs = variants_[i].docs;
                if (!variants_[i].explicit_wire.empty()) {
                    v.attributes.push_back({"rename.write", variants_[i].explicit_wire});
                    v.attributes.push_back({"rename.read", variants_[i].explicit_wire});
                }
                named.definition.variants.push_back(std::move(v));
            }
            r.set(id, std::move(named));
        }
        return TypeSpec::reference(id);
    }

  private:
    std::string name_;
    std::string module_path_;
    std::string docs_;
    Rename rename_;
    std::vector<VariantDesc<E>> variants_;
    std::vector<std::string> wire_;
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
