/*
 * Collects the events of the app in a table keyed by name, then copies their type identities into
 * a registry that emitters consult. The table must be filled before it is mounted, and mounted
 * before the first event is emitted. The registry is guarded by a shared mutex.
 */
#include "zuno/core/ipc/events/event_registry.hpp"

#include <fmt/format.h>

#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/ipc/programming_error.hpp"

namespace zuno::core::ipc::events {

void EventRegistrationTable::add(std::string_view name, std::type_index identity,
                                 PayloadRegistration registration) {
    auto [it, inserted] = entries_.emplace(name, RegisteredEvent{identity, registration});
    // `emplace` leaves the first entry in place, so a name used twice is reported instead of
    // replacing it.
    if (!inserted) {
        programming_error(kEventsTarget, fmt::format("event {} is registered twice", name));
    }
}

// An event left out of this list is missing from the mounted registry, and `require_registered`
// then rejects it.
void register_app_events(EventRegistrationTable& table) {
    // Declaration order.
    table.add<AudioStateChanged>();
    table.add<AudioDevicesChanged>();
    table.add<AudioTrackStarted>();
    table.add<AudioPlaybackError>();
    table.add<QueueChanged>();
    table.add<TimersChanged>();
    table.add<LibraryChanged>();
    table.add<LibraryScanProgress>();
    table.add<LibraryScanComplete>();
    table.add<SettingsChanged>();
    table.add<CollectionsChanged>();
    table.add<AppearanceChanged>();
    table.add<UpdateChanged>();
}

void EventRegistry::mount(const EventRegistrationTable& table) {
    std::unique_lock lock(mutex_);
    for (const auto& [name, entry] : table.entries()) {
        // Adds to the identities already present, so a further table extends the registry.
        identities_.insert(entry.identity);
    }
}

bool EventRegistry::contains(std::type_index identity) const {
    std::shared_lock lock(mutex_);
    return identities_.contains(identity);
}

void mount_event_registry(const AppHandle& app, const EventRegistrationTable& table) {
    app.states().find_or_create<EventRegistry>()->mount(table);
}

// Accepts a non-empty run of ASCII letters, digits and `-/:_`. For example, `scan:done` passes,
// and `scan done` fails on the space.
bool is_valid_event_name(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '/' || c == ':' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace zuno::core::ipc::events
