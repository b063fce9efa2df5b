#pragma once
// The type collection the front-end bindings are generated from: the registry of named wire
// types (the commands' arguments and results, the event payloads and the wire error), the
// typed events, each under its name with its payload's type identity, in name order, and the
// descriptions of the commands in the registry's order. Built once
// by the run at start-up and kept until the setup stage; nothing writes it anywhere.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_description.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"
#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::core::ipc {

class BindingsTypeCollection {
  public:
    domain::wire::TypeRegistry& types() { return types_; }
    const domain::wire::TypeRegistry& types() const { return types_; }

    // Event name → the payload's identity in `types()`, in byte order of the names.
    const std::map<std::string, std::string, std::less<>>& events() const { return events_; }

    // Describes the payload type of every entry, in the table's (name) order, registering it and
    // every type it refers to once, and records the event under its name. An event described
    // twice is a programming error.
    void add_events(const ipc::events::EventRegistrationTable& table);

    // Describes every command through `ipc_bindings_builder`, registering their types.
    void add_commands();
    const std::vector<CommandDescription>& commands() const { return commands_; }
    std::vector<CommandDescription>& commands() { return commands_; }

  private:
    domain::wire::TypeRegistry types_;
    std::map<std::string, std::string, std::less<>> events_;
    std::vector<CommandDescription> commands_;
};

// The collection as the run builds it: the typed events of `table`, then the commands with
// every type they refer to (the wire error under its exported name `AppError`).
BindingsTypeCollection build_bindings_types(const ipc::events::EventRegistrationTable& table);

}  // namespace zuno::core::ipc
