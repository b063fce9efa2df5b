#pragma once
// The one emit operation. Never fails towards its caller: a delivery that goes wrong is logged
// at DEBUG ("Could not emit event") and forgotten. Emitting a payload type that was never
// registered, or before the registry was mounted, is a programming error.
#include <string>
#include <string_view>
#include <typeindex>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"
#include "zuno/domain/wire/codec.hpp"

namespace zuno::core::ipc::events {

namespace detail {
// Checks the registry for `identity` (ending the process on a programming error).
void require_registered(const AppHandle& app, std::type_index identity, std::string_view name);
// Checks the name, hands the text to the delivery and logs a failure.
void deliver_event(const AppHandle& app, std::string_view name, std::string json);
}  // namespace detail

template <class Payload>
void emit_event(const AppHandle& app, Payload payload) {
    detail::require_registered(app, std::type_index(typeid(Payload)), Payload::kName);
    // The payload's JSON text, invalid UTF-8 replaced.
    std::string json;
    domain::wire::append_wire_json(json, payload);
    detail::deliver_event(app, Payload::kName, std::move(json));
}

}  // namespace zuno::core::ipc::events
