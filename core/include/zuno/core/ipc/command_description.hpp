#pragma once
// The registry's description of one command, as the page's bindings are generated from it: the
// name, whether it runs as a task, the arguments in declared order (snake_case name and type),
// the result (absent: answers nothing and cannot fail) and the documentation, one stored line
// per source line. Made from the command declarations by `ipc_bindings_builder`.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::core::ipc {

struct CommandDescription {
    std::string name;
    bool asynchronous = false;
    std::vector<std::pair<std::string, domain::wire::TypeSpec>> arguments;
    std::optional<domain::wire::TypeSpec> result;
    std::string docs;
    std::optional<domain::wire::Deprecation> deprecation;  // no command is deprecated
};

// Describes every command in the registry's order (`app_ready` first, `cover_revert` last),
// registering the types of each one's arguments in order and then its result's (inside a
// fallible result the success side before the wire error) into `types`, each type once.
std::vector<CommandDescription> ipc_bindings_builder(domain::wire::TypeRegistry& types);

}  // namespace zuno::core::ipc
