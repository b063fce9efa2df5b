/*
 * Resolves a type name as written in the payload descriptions to a type expression, registering
 * the named type behind it where there is one. A name is tried as a list, then as text, then as a
 * primitive, and at last against a fixed table of named types. Lists recurse on their element
 * name, so nesting needs no entries of its own.
 */
#include "ipc/events/bindings_type_names.hpp"

#include <array>
#include <utility>

#include "zuno/core/ipc/events/audio_payloads.hpp"
#include "zuno/core/ipc/events/payload_type_registration.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/ipc/events/queue_state.hpp"
#include "zuno/core/ipc/events/update_status.hpp"
#include "zuno/domain/events.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/settings/group.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::ipc::events {
namespace {

namespace wire = domain::wire;
using wire::Primitive;
using wire::TypeRegistry;
using wire::TypeSpec;

using Registration = TypeSpec (*)(TypeRegistry&);

// Wraps the description-based registration in the plain function signature that the table below
// stores.
TypeSpec register_collection_scope(TypeRegistry& registry) {
    return register_payload_type(registry, collection_scope_description());
}

// Every named type a payload refers to, with its registration: through its wire declaration
// where it has one, else through the description kept beside its writer.
constexpr std::array<std::pair<std::string_view, Registration>, 8> kNamedTypes = {{
    {"AudioDeviceDto", &audio::register_audio_device_type},
    {"CollectionScope", &register_collection_scope},
    {"EngineStateDTO", &audio::register_engine_state_type},
    {"QueueState", &wire::register_type<queue::QueueState>},
    {"ScanPhase", &wire::register_type<domain::ScanPhase>},
    {"SettingsGroup", &wire::register_type<domain::SettingsGroup>},
    {"TimersState", &wire::register_type<domain::TimersState>},
    {"UpdateStatusDto", &wire::register_type<update::UpdateStatusDto>},
}};

// The spellings are not repeated here: a name is compared with what `primitive_name` returns for
// each of these kinds.
constexpr std::array<Primitive, 12> kPrimitives = {
    Primitive::Bool, Primitive::I8,    Primitive::I16, Primitive::I32,
    Primitive::I64,  Primitive::U8,    Primitive::U16, Primitive::U32,
    Primitive::U64,  Primitive::Usize, Primitive::F32, Primitive::F64,
};

constexpr std::string_view kListOpen = "Vec<";

}  // namespace

std::optional<TypeSpec> register_bindings_type(TypeRegistry& registry,
                                               std::string_view bindings_name) {
    // Strips the opening and the final `>`: `Vec<AudioDeviceDto>` has 19 characters, so the
    // element is the 14 that start at position 4. `Vec<Vec<i64>>` passes through here twice.
    if (bindings_name.starts_with(kListOpen) && bindings_name.ends_with('>')) {
        auto element = register_bindings_type(
            registry,
            bindings_name.substr(kListOpen.size(), bindings_name.size() - kListOpen.size() - 1));
        // An unknown element makes the whole list unknown, and no list expression is built for it.
        if (!element) {
            return std::nullopt;
        }
        return wire::list_type_spec(registry, std::move(*element));
    }
    if (bindings_name == "String") {
        return wire::text_type_spec(registry);
    }
    for (Primitive kind : kPrimitives) {
        if (bindings_name == wire::primitive_name(kind)) {
            return TypeSpec::of_primitive(kind);
        }
    }
    for (const auto& [name, registration] : kNamedTypes) {
        if (bindings_name == name) {
            return registration(registry);
        }
    }
    return std::nullopt;
}

}  // namespace zuno::core::ipc::events
