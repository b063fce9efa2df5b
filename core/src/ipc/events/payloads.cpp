#include "zuno/core/ipc/events/payloads.hpp"

#include "zuno/core/json/json_text.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::ipc::events {
namespace {

using namespace zuno::core::json;

TypeDescription record(std::string_view name, std::vector<std::string_view> doc,
                       std::vector<FieldDescription> fields) {
    return {
        name, kEventsModule, std::move(doc), PayloadShape::Record, "camelCase", std::move(fields),
        {}};
}

TypeDescription wrapper(std::string_view name, std::vector<std::string_view> doc,
                        std::string_view wraps) {
    return {name, kEventsModule, std::move(doc), PayloadShape::Wrapper, {}, {}, wraps};
}

TypeDescription empty(std::string_view name, std::vector<std::string_view> doc) {
    return {name, kEventsModule, std::move(doc), PayloadShape::Empty, {}, {}, {}};
}

}  // namespace

std::string_view collection_scope_wire_name(CollectionScope scope) {
    switch (scope) {
        case CollectionScope::Favorites:
            return "favorites";
        case CollectionScope::Ratings:
            return "ratings";
        case CollectionScope::Playlists:
            return "playlists";
        case CollectionScope::Labels:
            return "labels";
        case CollectionScope::History:
            return "history";
    }
    return "favorites";
}

const TypeDescription& collection_scope_description() {
    static const TypeDescription description{
        "CollectionScope",
        kEventsModule,
        {" Which user collection a [`CollectionsChanged`] is about."},
        PayloadShape::Enum,
        "camelCase",
        {{"Favorites", "favorites", "", false},
         {"Ratings", "ratings", "", false},
         {"Playlists", "playlists", "", false},
         {"Labels", "labels", "", false},
         {"History", "history", "", false, " Plays were removed from the listening history."}},
        {}};
    return description;
}

const TypeDescription& AudioStateChanged::description() {
    static const TypeDescription d = wrapper(
        "AudioStateChanged",
        {" The playback state changed (play, pause, seek, track change, stop)."}, "EngineStateDTO");
    return d;
}
void AudioStateChanged::write_json(std::string& out) const {
    audio::engine_state_to_dto(state, out);
}

const TypeDescription& AudioDevicesChanged::description() {
    static const TypeDescription d =
        wrapper("AudioDevicesChanged",
                {" The list of output devices (or which one is the system default) changed."},
                "Vec<AudioDeviceDto>");
    return d;
}
void AudioDevicesChanged::write_json(std::string& out) const {
    audio::device_list_to_dto(devices, out);
}

const TypeDescription& AudioTrackStarted::description() {
    static const TypeDescription d =
        record("AudioTrackStarted", {" A track opened and its audio is queued for the device."},
               {{"track_id", "trackId", "i64", false}});
    return d;
}
void AudioTrackStarted::write_json(std::string& out) const {
    out += '{';
    append_key(out, "trackId");
    append_int(out, track_id);
    out += '}';
}

const TypeDescription& AudioPlaybackError::description() {
    static const TypeDescription d =
        record("AudioPlaybackError",
               {" A track could not be played. `code` is a stable error code the webview",
                " translates (`errors.<CODE>`); `track_id` is absent for faults that are not",
                " about one track."},
               {{"track_id", "trackId", "i64", true}, {"code", "code", "String", false}});
    return d;
}
void AudioPlaybackError::write_json(std::string& out) const {
    out += '{';
    append_key(out, "trackId");
    append_optional(out, track_id, append_int);
    out += ',';
    append_key(out, "code");
    append_string(out, code);
    out += '}';
}

const TypeDescription& QueueChanged::description() {
    static const TypeDescription d = wrapper(
        "QueueChanged", {" The queue changed; carries the whole new snapshot."}, "QueueState");
    return d;
}
void QueueChanged::write_json(std::string& out) const {
    out += domain::wire::write_json(state);
}

const TypeDescription& TimersChanged::description() {
    static const TypeDescription d = wrapper("TimersChanged",
                                             {" The stop-after-current flag or the sleep timer "
                                              "changed (or the timer entered its fade)."},
                                             "TimersState");
    return d;
}
void TimersChanged::write_json(std::string& out) const {
    out += domain::wire::write_json(state);
}

const TypeDescription& LibraryChanged::description() {
    static const TypeDescription d = empty(
        "LibraryChanged",
        {" The catalog changed (a scan added, updated or removed tracks, or the root moved)."});
    return d;
}
void LibraryChanged::write_json(std::string& out) const {
    out += "null";
}

const TypeDescription& LibraryScanProgress::description() {
    static const TypeDescription d =
        record("LibraryScanProgress", {" A scan is running: `processed` of `total` files handled."},
               {{"phase", "phase", "ScanPhase", false},
                {"processed", "processed", "u64", false},
                {"total", "total", "u64", false}});
    return d;
}
void LibraryScanProgress::write_json(std::string& out) const {
    out += '{';
    append_key(out, "phase");
    append_string(out, scan_phase_wire_name(phase));
    out += ',';
    append_key(out, "processed");
    append_uint(out, processed);
    out += ',';
    append_key(out, "total");
    append_uint(out, total);
    out += '}';
}

const TypeDescription& LibraryScanComplete::description() {
    static const TypeDescription d =
        record("LibraryScanComplete", {" A scan finished after looking at `total` files."},
               {{"total", "total", "u64", false}});
    return d;
}
void LibraryScanComplete::write_json(std::string& out) const {
    out += '{';
    append_key(out, "total");
    append_uint(out, total);
    out += '}';
}

const TypeDescription& SettingsChanged::description() {
    static const TypeDescription d =
        record("SettingsChanged", {" A settings group was replaced; refetch settings."},
               {{"group", "group", "SettingsGroup", false}});
    return d;
}
void SettingsChanged::write_json(std::string& out) const {
    out += '{';
    append_key(out, "group");
    append_string(out, settings_group_wire_name(group));
    out += '}';
}

const TypeDescription& CollectionsChanged::description() {
    static const TypeDescription d =
        record("CollectionsChanged",
               {" A collection the user owns changed (a like, a rating or a playlist was changed): "
                "views showing it refetch."},
               {{"scope", "scope", "CollectionScope", false}});
    return d;
}
void CollectionsChanged::write_json(std::string& out) const {
    out += '{';
    append_key(out, "scope");
    append_string(out, collection_scope_wire_name(scope));
    out += '}';
}

const TypeDescription& AppearanceChanged::description() {
    static const TypeDescription d = empty(
        "AppearanceChanged",
        {" How the app looks changed outside the settings: a user stylesheet was edited (in Zuno "
         "or in",
         " any editor) or safe mode ended. The page refetches the stylesheets and the theme."});
    return d;
}
void AppearanceChanged::write_json(std::string& out) const {
    out += "null";
}

const TypeDescription& UpdateChanged::description() {
    static const TypeDescription d = wrapper(
        "UpdateChanged",
        {" The updater's state changed: a check answered, a download moved on or finished, an "
         "install",
         " started or failed. Carries the whole status."},
        "UpdateStatusDto");
    return d;
}
void UpdateChanged::write_json(std::string& out) const {
    out += domain::wire::write_json(status);
}

}  // namespace zuno::core::ipc::events
