/*
 * Defines what the application tells the page: one struct per event, holding its name and its
 * data. `emit_event` takes a payload by value, looks up its C++ type in the event registry, writes
 * it through its codec and delivers the text under `kName`. A new event therefore needs a codec
 * declaration below and an entry in `register_app_events` before it is first emitted, or the emit
 * ends the process.
 */
#pragma once
// The payloads of the typed events, each under its event name. Each has one wire declaration
// (payloads.cpp) that gives its JSON form and its description for the front-end bindings:
// wrappers write the wrapped value itself, empty payloads write null, records write every key
// in field order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/events/audio_payloads.hpp"
#include "zuno/core/ipc/events/queue_state.hpp"
#include "zuno/core/ipc/events/update_status.hpp"
#include "zuno/domain/events.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/settings/group.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc::events {

// The module path the bindings record for the payload types.
inline constexpr std::string_view kEventsModule = "zuno_lib::app::events";

// Sent as a choice by wire name, not as the underlying number.
enum class CollectionScope : std::uint8_t { Favorites, Ratings, Playlists, Labels, History };

struct AudioStateChanged {
    static constexpr std::string_view kName = "audio:state-changed";
    // Inside this namespace `audio::` finds `zuno::core::audio`, the page's view, before the
    // engine's own `zuno::audio`.
    audio::EngineStateDTO state;
};

struct AudioDevicesChanged {
    static constexpr std::string_view kName = "audio:devices-changed";
    std::vector<audio::AudioDeviceDto> devices;
};

// A record although it has one field: the page receives an object with one key, not a bare number.
struct AudioTrackStarted {
    static constexpr std::string_view kName = "audio:track-started";
    std::int64_t track_id = 0;
};

struct AudioPlaybackError {
    static constexpr std::string_view kName = "audio:error";
    // Empty for a fault that concerns no single track; the key is still written, with null.
    std::optional<std::int64_t> track_id;
    std::string code;
};

struct QueueChanged {
    static constexpr std::string_view kName = "queue:changed";
    // As a wrapper, it sends the queue state itself; the name `state` does not appear as an outer
    // key.
    queue::QueueState state;
};

struct TimersChanged {
    static constexpr std::string_view kName = "timers:changed";
    domain::TimersState state;
};

// Carries no data, so listeners have to fetch again what they show. `AppearanceChanged` is just as
// empty, yet the registry tells them apart by type.
struct LibraryChanged {
    static constexpr std::string_view kName = "library:changed";
};

struct LibraryScanProgress {
    static constexpr std::string_view kName = "library:scan-progress";
    domain::ScanPhase phase = domain::ScanPhase::Walking;
    std::uint64_t processed = 0;
    // Starts at 0, so code that computes a share from `processed` and `total` must handle a zero
    // total.
    std::uint64_t total = 0;
};

struct LibraryScanComplete {
    static constexpr std::string_view kName = "library:scan-complete";
    std::uint64_t total = 0;
};

struct SettingsChanged {
    static constexpr std::string_view kName = "settings:changed";
    // Holds a single group, so a change across two groups takes two events.
    domain::SettingsGroup group = domain::SettingsGroup::General;
};

struct CollectionsChanged {
    static constexpr std::string_view kName = "collections:changed";
    CollectionScope scope = CollectionScope::Favorites;
};

struct AppearanceChanged {
    static constexpr std::string_view kName = "appearance:changed";
};

struct UpdateChanged {
    static constexpr std::string_view kName = "update:changed";
    update::UpdateStatusDto status;
};

}  // namespace zuno::core::ipc::events

namespace zuno::domain::wire {

// The macro follows the shape: choice for the enumeration, record for structs that write their own
// keys, and the plain form for wrappers and empty payloads.
ZUNO_WIRE_CHOICE_CODEC(core::ipc::events::CollectionScope);
ZUNO_WIRE_CODEC(core::ipc::events::AudioStateChanged);
ZUNO_WIRE_CODEC(core::ipc::events::AudioDevicesChanged);
ZUNO_WIRE_RECORD_CODEC(core::ipc::events::AudioTrackStarted);
ZUNO_WIRE_RECORD_CODEC(core::ipc::events::AudioPlaybackError);
ZUNO_WIRE_CODEC(core::ipc::events::QueueChanged);
ZUNO_WIRE_CODEC(core::ipc::events::TimersChanged);
ZUNO_WIRE_CODEC(core::ipc::events::LibraryChanged);
ZUNO_WIRE_RECORD_CODEC(core::ipc::events::LibraryScanProgress);
ZUNO_WIRE_RECORD_CODEC(core::ipc::events::LibraryScanComplete);
ZUNO_WIRE_RECORD_CODEC(core::ipc::events::SettingsChanged);
ZUNO_WIRE_RECORD_CODEC(core::ipc::events::CollectionsChanged);
ZUNO_WIRE_CODEC(core::ipc::events::AppearanceChanged);
ZUNO_WIRE_CODEC(core::ipc::events::UpdateChanged);

}  // namespace zuno::domain::wire
