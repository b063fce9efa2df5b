#pragma once
// A wire type a command refers to before the type itself is written: registered under its name
// and module path with no documentation, an open definition (any JSON value, which the bindings
// write as `unknown`) and the mark "placeholder". The command that needs the real type replaces
// its alias in placeholder_types.hpp with the type's own declaration.
#include <string>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/domain/wire/codec.hpp"

namespace zuno::core::ipc {

template <FixedName TypeName, FixedName ModulePath>
struct Placeholder {
    static constexpr std::string_view name = TypeName.view();
    static constexpr std::string_view module_path = ModulePath.view();
    bool operator==(const Placeholder&) const = default;
};

inline constexpr std::string_view kPlaceholderMark = "placeholder";

domain::wire::TypeSpec placeholder_type_spec(domain::wire::TypeRegistry& r, std::string_view name,
                                             std::string_view module_path);
// "invalid type: <found>, expected <name>, which is not read yet"
domain::wire::ReadStatus refuse_placeholder(const domain::wire::Value& in, std::string_view name);

}  // namespace zuno::core::ipc

namespace zuno::domain::wire {

template <core::ipc::FixedName N, core::ipc::FixedName M>
struct Codec<core::ipc::Placeholder<N, M>> {
    using P = core::ipc::Placeholder<N, M>;
    static Json write(const P&) { return nullptr; }
    static void write_text(const P&, std::string& out) { append_json_null(out); }
    static ReadStatus read(const Value& in, P&) {
        return core::ipc::refuse_placeholder(in, P::name);
    }
    static TypeSpec spec(TypeRegistry& r) {
        return core::ipc::placeholder_type_spec(r, P::name, P::module_path);
    }
};

}  // namespace zuno::domain::wire
