#pragma once
// Transparent types: sent as one inner wire value (EntryId is its UUID text), registered as a
// named type whose definition is the inner type.
//
//   template <> struct wire::Declare<EntryId> {
//       static const auto& get() {
//           static const auto d = wire::transparent<EntryId, std::string>("EntryId",
//           "zuno_domain::ids")
//               .doc({...})
//               .convert([](const EntryId& id) { return id.to_string(); },
//                        [](const std::string& text) { return EntryId::parse(text); },
//                        "a formatted UUID string");
//           return d;
//       }
//   };
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/wire/codec.hpp"

namespace zuno::domain::wire {

template <class T, class Inner>
class TransparentDesc {
  public:
    using ToInner = std::function<Inner(const T&)>;
    using FromInner = std::function<std::optional<T>(const Inner&)>;

    TransparentDesc(std::string name, std::string module_path, std::string docs, ToInner to,
                    FromInner from, std::string expected)
        : name_(std::move(name))
        , module_path_(std::move(module_path))
        , docs_(std::move(docs))
        , to_(std::move(to))
        , from_(std::move(from))
        , expected_(std::move(expected)) {}

    Json write(const T& v) const { return Codec<Inner>::write(to_(v)); }
    void write_text(const T& v, std::string& out) const { append_wire_json(out, to_(v)); }

    // The inner value is read first; one that does not convert is an invalid value. With an
    // expected text, an inner value of the wrong JSON type names that text too.
    ReadStatus read(const Value& in, T& out) const {
        Inner inner{};
        auto status = Codec<Inner>::read(in, inner);
        if (!status) {
            if (!expected_.empty()) {
                return std::unexpected(invalid_type(in, expected_));
            }
            return status;
        }
        auto converted = from_(inner);
        if (!converted) {
            return std::unexpected(invalid_value(in, expected_.empty() ? name_ : expected_));
        }
        out = std::move(*converted);
        return {};
    }

    TypeSpec spec(TypeRegistry& r) const {
        const std::string id = module_path_ + "::" + name_;
        if (r.reserve(id)) {
            NamedTypeSpec named;
            named.name = name_;
            named.module_path = module_path_;
            named.docs = docs_;
            named.attributes.push_back({"transparent", ""});
            named.definition = Codec<Inner>::spec(r);
            r.set(id, std::move(named));
        }
        return TypeSpec::reference(id);
    }

  private:
    std::string name_;
    std::string module_path_;
    std::string docs_;
    ToInner to_;
    FromInner from_;
    std::string expected_;
};

template <class T, class Inner>
class TransparentBuilder {
  public:
    TransparentBuilder(std::string_view name, std::string_view module_path)
        : name_(name), module_path_(module_path) {}
    TransparentBuilder doc(std::initializer_list<std::string_view> lines) && {
        docs_ = doc_text(lines);
        return std::move(*this);
    }
    TransparentDesc<T, Inner> convert(typename TransparentDesc<T, Inner>::ToInner to,
                                      typename TransparentDesc<T, Inner>::FromInner from,
                                      std::string_view expected = {}) && {
        return TransparentDesc<T, Inner>(std::move(name_), std::move(module_path_),
                                         std::move(docs_), std::move(to), std::move(from),
                                         std::string(expected));
    }

  private:
    std::string name_;
    std::string module_path_;
    std::string docs_;
};

template <class T, class Inner>
TransparentBuilder<T, Inner> transparent(std::string_view name, std::string_view module_path) {
    return TransparentBuilder<T, Inner>(name, module_path);
}

}  // namespace zuno::domain::wire
