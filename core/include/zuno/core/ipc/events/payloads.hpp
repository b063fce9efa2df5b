#pragma once
// The payloads of the typed events. Each type carries its event name, its description for the
// front-end bindings and its JSON form: wrappers write the wrapped value itself, empty payloads
// write null, records write every key in field order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/events/audio_payloads.hpp"
#include "zuno/core/ipc/events/event_vocabulary.hpp"
#include "zuno/core/ipc/events/queue_state.hpp"
#include "zuno/core/ipc/events/type_description.hpp"
#include "zuno/core/ipc/events/update_status.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::ipc::events {

enum class CollectionScope : std::uint8_t { Favorites, Ratings, Playlists, Labels, History };
std::string_view collection_scope_wire_name(CollectionScope scope);
const TypeDescription& collection_scope_description();

struct AudioStateChanged {
    static constexpr std::string_view kName = "audio:state-changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    audio::EngineStateDTO state;
};

struct AudioDevicesChanged {
    static constexpr std::string_view kName = "audio:devices-changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    std::vector<audio::AudioDeviceDto> devices;
};

struct AudioTrackStarted {
    static constexpr std::string_view kName = "audio:track-started";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    std::int64_t track_id = 0;
};

struct AudioPlaybackError {
    static constexpr std::string_view kName = "audio:error";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    std::optional<std::int64_t> track_id;
    std::string code;
};

struct QueueChanged {
    static constexpr std::string_view kName = "queue:changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    queue::QueueState state;
};

struct TimersChanged {
    static constexpr std::string_view kName = "timers:changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    domain::TimersState state;
};

struct LibraryChanged {
    static constexpr std::string_view kName = "library:changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
};

struct LibraryScanProgress {
    static constexpr std::string_view kName = "library:scan-progress";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    ScanPhase phase = ScanPhase::Walking;
    std::uint64_t processed = 0;
    std::uint64_t total = 0;
};

struct LibraryScanComplete {
    static constexpr std::string_view kName = "library:scan-complete";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    std::uint64_t total = 0;
};

struct SettingsChanged {
    static constexpr std::string_view kName = "settings:changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    SettingsGroup group = SettingsGroup::General;
};

struct CollectionsChanged {
    static constexpr std::string_view kName = "collections:changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    CollectionScope scope = CollectionScope::Favorites;
};

struct AppearanceChanged {
    static constexpr std::string_view kName = "appearance:changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
};

struct UpdateChanged {
    static constexpr std::string_view kName = "update:changed";
    static const TypeDescription& description();
    void write_json(std::string& out) const;
    update::UpdateStatusDto status;
};

}  // namespace zuno::core::ipc::events
