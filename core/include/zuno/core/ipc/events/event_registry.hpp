#pragma once
// Registration of the typed events and the application's event registry. Registration builds a
// table keyed by event name (a name entered twice stops start-up); mounting writes the payload
// type identities into the registry that every emit looks up.
#include <map>
#include <shared_mutex>
#include <string_view>
#include <typeindex>
#include <unordered_set>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/domain/wire/codec.hpp"

namespace zuno::core::ipc::events {

inline constexpr std::string_view kEventsTarget = "zuno_lib::app::events";

// Registers the payload type, and what it refers to, in the bindings' type registry.
using PayloadRegistration = domain::wire::TypeSpec (*)(domain::wire::TypeRegistry& registry);

struct RegisteredEvent {
    std::type_index identity;
    PayloadRegistration register_payload;
};

class EventRegistrationTable {
  public:
    template <class Payload>
    void add() {
        add(Payload::kName, std::type_index(typeid(Payload)),
            [](domain::wire::TypeRegistry& registry) {
                return domain::wire::Codec<Payload>::spec(registry);
            });
    }
    void add(std::string_view name, std::type_index identity, PayloadRegistration registration);

    // The entries in byte order of their names, as the bindings list them.
    const std::map<std::string_view, RegisteredEvent, std::less<>>& entries() const {
        return entries_;
    }

  private:
    std::map<std::string_view, RegisteredEvent, std::less<>> entries_;
};

// Enters the application's events, in their declaration order.
void register_app_events(EventRegistrationTable& table);

class EventRegistry {
  public:
    void mount(const EventRegistrationTable& table);
    bool contains(std::type_index identity) const;

  private:
    mutable std::shared_mutex mutex_;
    std::unordered_set<std::type_index> identities_;
};

// Places the registered identities into the application's event registry (created on first
// use); done once by the setup stage before any service starts.
void mount_event_registry(const AppHandle& app, const EventRegistrationTable& table);

// Whether `name` passes the delivery rule: letters, digits, '-', '/', ':' and '_'.
bool is_valid_event_name(std::string_view name);

}  // namespace zuno::core::ipc::events
