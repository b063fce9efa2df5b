#include "zuno/core/ipc/bindings_type_collection.hpp"

#include <fmt/format.h>

#include "zuno/core/ipc/programming_error.hpp"

namespace zuno::core::ipc {

void BindingsTypeCollection::add_events(const ipc::events::EventRegistrationTable& table) {
    for (const auto& [name, entry] : table.entries()) {
        auto reference = entry.register_payload(types_);
        if (!events_.emplace(std::string(name), std::move(reference.id)).second) {
            ipc::programming_error(ipc::events::kEventsTarget,
                                   fmt::format("event {} is described twice", name));
        }
    }
}

void BindingsTypeCollection::add_commands() {
    commands_ = ipc_bindings_builder(types_);
}

BindingsTypeCollection build_bindings_types(const ipc::events::EventRegistrationTable& table) {
    BindingsTypeCollection collection;
    collection.add_events(table);
    collection.add_commands();
    return collection;
}

}  // namespace zuno::core::ipc
