// Writes the page's generated bindings from the registry the program builds at start: the typed
// events of the application, then every command with the types it refers to.
//
// usage: zuno-bindings <output folder>
#include <cstdio>

#include "bindings_writer.hpp"
#include "generated_folder.hpp"
#include "router_keys.hpp"
#include "zuno/core/ipc/bindings_type_collection.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"

int main(int argc, char** argv) {
    namespace ipc = zuno::core::ipc;
    namespace bindings = zuno::bindings;
    if (argc != 2) {
        std::fprintf(stderr, "usage: zuno-bindings <output folder>\n");
        return 2;
    }
    ipc::events::EventRegistrationTable events;
    ipc::events::register_app_events(events);
    const auto collection = ipc::build_bindings_types(events);

    auto commands = bindings::bind_router_keys(collection.commands());
    if (!commands) {
        std::fprintf(stderr, "zuno-bindings: %s\n", commands.error().c_str());
        return 1;
    }
    auto files =
        bindings::write_bindings({collection.types(), collection.events(), std::move(*commands)});
    if (!files) {
        std::fprintf(stderr, "zuno-bindings: %s\n", files.error().c_str());
        return 1;
    }
    if (auto updated = bindings::update_generated_folder(argv[1], *files); !updated) {
        std::fprintf(stderr, "zuno-bindings: %s\n", updated.error().c_str());
        return 1;
    }
    return 0;
}
