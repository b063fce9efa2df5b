#pragma once
// Unit types: an empty struct sent as JSON null and described as nothing (the empty tuple),
// for notices that carry no data.
//
//   template <> struct wire::Declare<LibraryChanged> {
//       static const auto& get() {
//           static const auto d = wire::unit<LibraryChanged>("LibraryChanged",
//           "zuno_lib::app::events")
//               .doc({"The catalog changed."});
//           return d;
//       }
//   };
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "zuno/domain/wire/codec.hpp"

namespace zuno::domain::wire {

template <class T>
class UnitDesc {
  public:
    static_assert(std::is_empty_v<T>, "a unit type holds no data");

    UnitDesc(std::string_view name, std::string_view module_path)
        : name_(name), module_path_(module_path) {}

    UnitDesc doc(std::initializer_list<std::string_view> lines) && {
        docs_ = doc_text(lines);
        return std::move(*this);
    }

    Json write(const T&) const { return nullptr; }
    void write_text(const T&, std::string& out) const { append_json_null(out); }

    ReadStatus read(const Value& in, T& out) const {
        if (!in.is_null()) {
            return std::unexpected(invalid_type(in, "unit"));
        }
        out = T{};
        return {};
    }

    TypeSpec spec(TypeRegistry& r) const {
        const std::string id = module_path_ + "::" + name_;
        if (r.reserve(id)) {
            NamedTypeSpec named;
            named.name = name_;
            named.module_path = module_path_;
            named.docs = docs_;
            named.definition = TypeSpec::nothing();
            r.set(id, std::move(named));
        }
        return TypeSpec::reference(id);
    }

  private:
    std::string name_;
    std::string module_path_;
    std::string docs_;
};

template <class T>
UnitDesc<T> unit(std::string_view name, std::string_view module_path) {
    return UnitDesc<T>(name, module_path);
}

}  // namespace zuno::domain::wire
