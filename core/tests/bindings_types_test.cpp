// The type collection the front-end bindings are generated from: the typed events with their
// payload types, the types those refer to, and the wire error.
#include <gtest/gtest.h>

#include <expected>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/core/ipc/bindings_type_collection.hpp"
#include "zuno/core/ipc/events/payload_type_registration.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::ipc {
namespace {

namespace wire = domain::wire;
using namespace ipc::events;

BindingsTypeCollection app_collection() {
    EventRegistrationTable table;
    register_app_events(table);
    return build_bindings_types(table);
}

std::string describe_entry(const wire::TypeRegistry& types, std::string_view id) {
    const auto* spec = types.find(id);
    return spec ? wire::describe(*spec) : "(not registered: " + std::string(id) + ")\n";
}

const wire::NamedTypeSpec& entry(const wire::TypeRegistry& types, std::string_view id) {
    const auto* spec = types.find(id);
    if (spec == nullptr) {
        ADD_FAILURE() << "not registered: " << id;
        static const wire::NamedTypeSpec none;
        return none;
    }
    return *spec;
}

TEST(BindingsTypes, EventsInNameOrderEachWithItsPayloadIdentity) {
    const auto collection = app_collection();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"appearance:changed", "zuno_lib::app::events::AppearanceChanged"},
        {"audio:devices-changed", "zuno_lib::app::events::AudioDevicesChanged"},
        {"audio:error", "zuno_lib::app::events::AudioPlaybackError"},
        {"audio:state-changed", "zuno_lib::app::events::AudioStateChanged"},
        {"audio:track-started", "zuno_lib::app::events::AudioTrackStarted"},
        {"collections:changed", "zuno_lib::app::events::CollectionsChanged"},
        {"library:changed", "zuno_lib::app::events::LibraryChanged"},
        {"library:scan-complete", "zuno_lib::app::events::LibraryScanComplete"},
        {"library:scan-progress", "zuno_lib::app::events::LibraryScanProgress"},
        {"queue:changed", "zuno_lib::app::events::QueueChanged"},
        {"settings:changed", "zuno_lib::app::events::SettingsChanged"},
        {"timers:changed", "zuno_lib::app::events::TimersChanged"},
        {"update:changed", "zuno_lib::app::events::UpdateChanged"},
    };
    const std::vector<std::pair<std::string, std::string>> events(collection.events().begin(),
                                                                  collection.events().end());
    EXPECT_EQ(events, expected);
    for (const auto& [name, id] : events) {
        const auto& spec = entry(collection.types(), id);
        EXPECT_EQ(spec.module_path, "zuno_lib::app::events") << name;
        EXPECT_EQ(spec.module_path + "::" + spec.name, id) << name;
        EXPECT_EQ(spec.docs.substr(0, 1), " ") << name << ": docs keep their leading space";
    }
}

// Each type once, in the order it was first met: the events' payloads in name order, each
// followed by the types it reaches first, then the wire error. Types reached from several
// payloads (the text type, the list type, i64 ids) stand once.
TEST(BindingsTypes, EveryTypeIsRegisteredOnceInTheOrderItWasFirstReached) {
    const auto collection = app_collection();
    const std::vector<std::string> expected = {
        "zuno_lib::app::events::AppearanceChanged",
        "zuno_lib::app::events::AudioDevicesChanged",
        "zuno_lib::audio::AudioDeviceDto",
        "builtin::String",
        "builtin::List",
        "zuno_lib::app::events::AudioPlaybackError",
        "zuno_lib::app::events::AudioStateChanged",
        "zuno_lib::audio::EngineStateDTO",
        "zuno_domain::playback::PlaybackStatus",
        "zuno_lib::app::events::AudioTrackStarted",
        "zuno_lib::app::events::CollectionsChanged",
        "zuno_lib::app::events::CollectionScope",
        "zuno_lib::app::events::LibraryChanged",
        "zuno_lib::app::events::LibraryScanComplete",
        "zuno_lib::app::events::LibraryScanProgress",
        "zuno_domain::events::ScanPhase",
        "zuno_lib::app::events::QueueChanged",
        "zuno_lib::queue::QueueState",
        "zuno_lib::queue::QueueEntryDto",
        "zuno_domain::ids::EntryId",
        "zuno_domain::playback::PlaySource",
        "zuno_domain::playback::PlaySourceKind",
        "zuno_domain::playback::RepeatMode",
        "zuno_domain::playback::ShuffleMode",
        "zuno_lib::app::events::SettingsChanged",
        "zuno_domain::settings::SettingsGroup",
        "zuno_lib::app::events::TimersChanged",
        "zuno_domain::playback::TimersState",
        "zuno_domain::playback::SleepTimerState",
        "zuno_domain::playback::SleepTimerSpec",
        "zuno_lib::app::events::UpdateChanged",
        "zuno_lib::update::UpdateStatusDto",
        "zuno_lib::update::InstallKind",
        "zuno_lib::update::UpdatePhase",
        "zuno_lib::update::AvailableUpdateDto",
        "zuno_lib::error::AppError",
        "zuno_domain::severity::Severity",
    };
    EXPECT_EQ(collection.types().order(), expected);
}

void collect_references(const wire::TypeSpec& spec, std::set<std::string>& out) {
    if (spec.form == wire::TypeSpec::Form::Reference) {
        out.insert(spec.id);
    }
    for (const auto& [name, bound] : spec.generics) {
        collect_references(bound, out);
    }
    for (const auto& arg : spec.args) {
        collect_references(arg, out);
    }
    for (const auto& field : spec.fields) {
        collect_references(field.type, out);
    }
    for (const auto& variant : spec.variants) {
        for (const auto& unnamed : variant.unnamed) {
            collect_references(unnamed, out);
        }
        for (const auto& field : variant.named) {
            collect_references(field.type, out);
        }
    }
}

TEST(BindingsTypes, EveryReferenceReachesARegisteredDefinition) {
    const auto collection = app_collection();
    const auto& types = collection.types();
    for (const auto& id : types.order()) {
        const auto& spec = entry(types, id);
        EXPECT_FALSE(spec.name.empty()) << id << " was reserved but never defined";
        std::set<std::string> references;
        collect_references(spec.definition, references);
        for (const auto& target : references) {
            EXPECT_TRUE(types.contains(target)) << id << " refers to " << target;
        }
    }
}

TEST(BindingsTypes, RecordPayloadsKeepTheirKeysNullableMarksAndRenameRule) {
    const auto collection = app_collection();
    EXPECT_EQ(
        describe_entry(collection.types(), "zuno_lib::app::events::AudioPlaybackError"),
        R"(AudioPlaybackError in zuno_lib::app::events [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " A track could not be played. `code` is a stable error code the webview\n translates (`errors.<CODE>`); `track_id` is absent for faults that are not\n about one track."
  record
    track_id (wire "trackId"): optional i64, nullable
    code (wire "code"): builtin::String
)");
    EXPECT_EQ(
        describe_entry(collection.types(), "zuno_lib::app::events::LibraryScanProgress"),
        R"(LibraryScanProgress in zuno_lib::app::events [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " A scan is running: `processed` of `total` files handled."
  record
    phase (wire "phase"): zuno_domain::events::ScanPhase
    processed (wire "processed"): u64
    total (wire "total"): u64
)");
}

TEST(BindingsTypes, WrappersAreTransparentOverTheWrappedTypeAndEmptyPayloadsAreNothing) {
    const auto collection = app_collection();
    const auto& types = collection.types();
    EXPECT_EQ(describe_entry(types, "zuno_lib::app::events::AudioDevicesChanged"),
              R"(AudioDevicesChanged in zuno_lib::app::events [transparent]
  docs " The list of output devices (or which one is the system default) changed."
  = builtin::List<T = zuno_lib::audio::AudioDeviceDto> inline
)");
    const std::pair<const char*, const char*> wrapped[] = {
        {"zuno_lib::app::events::AudioStateChanged", "zuno_lib::audio::EngineStateDTO"},
        {"zuno_lib::app::events::QueueChanged", "zuno_lib::queue::QueueState"},
        {"zuno_lib::app::events::TimersChanged", "zuno_domain::playback::TimersState"},
        {"zuno_lib::app::events::UpdateChanged", "zuno_lib::update::UpdateStatusDto"},
    };
    for (auto [wrapper, target] : wrapped) {
        const auto& spec = entry(types, wrapper);
        EXPECT_EQ(spec.attributes, (std::vector<wire::Attribute>{{"transparent", ""}})) << wrapper;
        EXPECT_EQ(wire::describe(spec.definition), target) << wrapper;
        EXPECT_EQ(entry(types, target).module_path + "::" + entry(types, target).name, target);
    }
    for (auto empty :
         {"zuno_lib::app::events::LibraryChanged", "zuno_lib::app::events::AppearanceChanged"}) {
        const auto& spec = entry(types, empty);
        EXPECT_EQ(spec.definition, wire::TypeSpec::nothing()) << empty << " writes null";
        EXPECT_TRUE(spec.attributes.empty()) << empty;
    }
}

TEST(BindingsTypes, TheAudioRecordsAreDescribedAsTheirWritersWriteThem) {
    const auto collection = app_collection();
    const auto& types = collection.types();
    EXPECT_EQ(
        describe_entry(types, "zuno_lib::audio::EngineStateDTO"),
        R"(EngineStateDTO in zuno_lib::audio [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " The playback state as the webview sees it: the current track by id, never\n by path."
  record
    status (wire "status"): zuno_domain::playback::PlaybackStatus
    current_track_id (wire "currentTrackId"): optional i64, nullable
    position_ms (wire "positionMs"): u64
    at_monotonic_ms (wire "atMonotonicMs"): u64
    duration_ms (wire "durationMs"): u64
    volume (wire "volume"): f64
    gapless_enabled (wire "gaplessEnabled"): bool
    playlist_index (wire "playlistIndex"): usize
    playlist_count (wire "playlistCount"): usize
    output_device (wire "outputDevice"): optional builtin::String, nullable
      docs " The output device the sound comes out of (`null` while there is none)."
    output_lost (wire "outputLost"): bool
      docs " The device was lost and playback waits for one (see Settings → Audio, "When the device goes away")."
)");
    EXPECT_EQ(
        describe_entry(types, "zuno_lib::audio::AudioDeviceDto"),
        R"(AudioDeviceDto in zuno_lib::audio [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " One output device for the picker."
  record
    name (wire "name"): builtin::String
      docs " The system's name for it: what the settings store."
    is_default (wire "isDefault"): bool
      docs " The system's default output device right now."
)");
}

std::vector<std::string> keys_of(const std::string& json_text) {
    std::vector<std::string> keys;
    const auto parsed = nlohmann::ordered_json::parse(json_text);
    for (const auto& [key, value] : parsed.items()) {
        keys.push_back(key);
    }
    return keys;
}

template <class Payload>
std::string written(const Payload& payload) {
    std::string out;
    payload.write_json(out);
    return out;
}

// The descriptions are written by hand beside straight-through writers: the keys each writer
// writes, in order, must be the wire names the bindings are told, and each wire name the
// camelCase form of its declared name.
TEST(BindingsTypes, DescribedWireNamesAreTheKeysTheWritersWrite) {
    audio::EngineStateDTO state;
    state.current_track_id = 3;
    std::string device;
    const audio::AudioDeviceDto devices[] = {{"Speakers", true}};
    audio::device_list_to_dto(devices, device);
    device = device.substr(1, device.size() - 2);  // the one object of the array

    struct Case {
        const char* reason;
        std::string id;
        std::string json;
    };
    const Case cases[] = {
        {"one key", "zuno_lib::app::events::AudioTrackStarted", written(AudioTrackStarted{1})},
        {"a null key is still written, before code", "zuno_lib::app::events::AudioPlaybackError",
         written(AudioPlaybackError{std::nullopt, "AUDIO_DECODE_FAILED"})},
        {"three keys in order", "zuno_lib::app::events::LibraryScanProgress",
         written(LibraryScanProgress{ScanPhase::Saving, 1, 2})},
        {"one key", "zuno_lib::app::events::LibraryScanComplete", written(LibraryScanComplete{4})},
        {"an enum-valued key", "zuno_lib::app::events::SettingsChanged",
         written(SettingsChanged{SettingsGroup::Lyrics})},
        {"an enum of the events module", "zuno_lib::app::events::CollectionsChanged",
         written(CollectionsChanged{CollectionScope::Labels})},
        {"derived keys (playlistIndex, playlistCount) are described too",
         "zuno_lib::audio::EngineStateDTO", written(AudioStateChanged{state})},
        {"one device object", "zuno_lib::audio::AudioDeviceDto", device},
    };
    const auto collection = app_collection();
    for (const auto& c : cases) {
        const auto& spec = entry(collection.types(), c.id);
        std::vector<std::string> described;
        for (const auto& field : spec.definition.fields) {
            described.push_back(field.wire_name);
            EXPECT_EQ(field.wire_name,
                      wire::apply_to_field(wire::Rename::CamelCase, field.declared_name))
                << c.id;
        }
        EXPECT_EQ(described, keys_of(c.json)) << c.id << ": " << c.reason;
    }
}

TEST(BindingsTypes, CollectionScopeIsAChoiceOfItsFiveValues) {
    const auto collection = app_collection();
    EXPECT_EQ(
        describe_entry(collection.types(), "zuno_lib::app::events::CollectionScope"),
        R"(CollectionScope in zuno_lib::app::events [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " Which user collection a [`CollectionsChanged`] is about."
  choice
    Favorites (wire "favorites")
    Ratings (wire "ratings")
    Playlists (wire "playlists")
    Labels (wire "labels")
    History (wire "history")
      docs " Plays were removed from the listening history."
)");
    const auto& variants =
        entry(collection.types(), "zuno_lib::app::events::CollectionScope").definition.variants;
    ASSERT_EQ(variants.size(), 5u);
    for (std::size_t i = 0; i < variants.size(); ++i) {
        EXPECT_EQ(variants[i].wire_name,
                  collection_scope_wire_name(static_cast<CollectionScope>(i)))
            << "the described wire name is what the payload writes";
    }
}

TEST(BindingsTypes, TheWireErrorStandsUnderItsExportedName) {
    const auto collection = app_collection();
    const auto& error = entry(collection.types(), "zuno_lib::error::AppError");
    EXPECT_EQ(error.name, "AppError");
    EXPECT_EQ(error.module_path, "zuno_lib::error");
    std::vector<std::string> keys;
    for (const auto& field : error.definition.fields) {
        keys.push_back(field.wire_name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"code", "message", "severity", "context"}));
    // A command result's error side refers to the same entry, adding nothing.
    auto copy = collection.types();
    const auto size = copy.size();
    auto result = wire::register_type<std::expected<void, domain::AppErrorWire>>(copy);
    EXPECT_EQ(wire::describe(result), "builtin::Result<T = (), E = zuno_lib::error::AppError>");
    EXPECT_EQ(copy.size(), size + 1) << "only the result type itself is new";
}

struct UnknownFieldType {
    static constexpr std::string_view kName = "test:unknown-type";
    static const TypeDescription& description() {
        static const TypeDescription d{"UnknownFieldType",
                                       kEventsModule,
                                       {" A payload whose field names no known type."},
                                       PayloadShape::Record,
                                       "camelCase",
                                       {{"value", "value", "Vec<Nope>", false}},
                                       {}};
        return d;
    }
    void write_json(std::string& out) const { out += R"({"value":[]})"; }
};

TEST(BindingsTypesDeathTest, APayloadNamingAnUnknownTypeStopsStartUp) {
    EXPECT_DEATH(
        {
            EventRegistrationTable table;
            table.add<UnknownFieldType>();
            build_bindings_types(table);
        },
        "UnknownFieldType refers to the unknown bindings type Vec<Nope>");
}

}  // namespace
}  // namespace zuno::core::ipc
