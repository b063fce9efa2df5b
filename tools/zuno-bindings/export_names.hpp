#pragma once
// The TypeScript names of the registry's named types: each type under its registry name, in the
// registry's order. The built-in types are written inline and the framework's channel is the
// bridge's own class, so neither is exported. Two types of one name in different module paths
// are refused rather than written over each other.
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::bindings {

// The framework's channel, written as the bridge's `Channel<T>`.
inline constexpr std::string_view kChannelName = "Channel";

class ExportNames {
  public:
    static std::expected<ExportNames, std::string> of(const domain::wire::TypeRegistry& types);

    // The exported name of a type identity, or null for one that is not exported.
    const std::string* find(std::string_view id) const;
    // The exported identities in the registry's order.
    const std::vector<std::string>& ids() const { return ids_; }

  private:
    std::map<std::string, std::string, std::less<>> names_;  // identity → name
    std::vector<std::string> ids_;
};

// Whether an identity names a built-in type (module path `builtin`).
bool is_builtin_type(std::string_view id);

}  // namespace zuno::bindings
