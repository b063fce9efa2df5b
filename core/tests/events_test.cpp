/*
 * Checks the app's events from payload to delivery: the exact JSON of the payloads, the names and
 * type descriptions in the registration table, and what a headless host records when the emitters
 * run. The payload tests call the JSON writer directly, while the emitter tests go through an app
 * handle and read the host's list of events afterwards. JSON is compared as exact text, so key
 * order, nulls and number formatting are all fixed here. Registering a name twice or emitting
 * without a registration must end the process, which the death tests check. The last test covers
 * the copy of the engine's state into the form that is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/core/ipc/events/emit_event.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/domain/wire/wire.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::ipc::events {
namespace {

using domain::PlaybackStatus;
using domain::ScanPhase;
using domain::SettingsGroup;

// Writes the bare payload with no event name, app handle or registry involved, so a mismatch in
// the golden tests points at the type's wire description.
template <class P>
std::string json_of(const P& payload) {
    return domain::wire::write_json(payload);
}

TEST(EventPayloads, GoldenJson) {
    audio::EngineStateDTO stopped;
    // A whole number on purpose: it must be written as 1.0, not 1.
    stopped.volume = 1.0;
    audio::EngineStateDTO playing;
    playing.status = PlaybackStatus::Playing;
    // The expected playlistCount follows from this field, as the test never sets a count: with no
    // track it is 0, with track 42 it is 1, and playlistIndex is 0 in both.
    playing.current_track_id = 42;
    playing.position_ms = 1500;
    playing.at_monotonic_ms = 987654;
    playing.duration_ms = 240000;
    playing.volume = 0.5;
    playing.gapless_enabled = true;
    // The inner quotes must appear in the JSON as backslash and quote. The expected text is a raw
    // literal, so the backslashes seen there are real characters of the output.
    playing.output_device = "Built-in \"Analog\"";

    struct Case {
        const char* reason;
        std::string json;
        const char* expected;
    };
    // Long expectations are split into adjacent raw literals that the compiler joins, so a comma
    // at a break belongs inside one of the pieces.
    const Case cases[] = {
        {"empty payloads are null, not {}", json_of(LibraryChanged{}), "null"},
        {"appearance is empty too", json_of(AppearanceChanged{}), "null"},
        {"track started has its one key", json_of(AudioTrackStarted{7}), R"({"trackId":7})"},
        {"a fault not about one track keeps trackId as null, before code",
         json_of(AudioPlaybackError{std::nullopt, "AUDIO_UNPLAYABLE_STREAK"}),
         R"({"trackId":null,"code":"AUDIO_UNPLAYABLE_STREAK"})"},
        {"a track fault names the track", json_of(AudioPlaybackError{5, "AUDIO_DECODE_FAILED"}),
         R"({"trackId":5,"code":"AUDIO_DECODE_FAILED"})"},
        {"scan progress keys in order phase, processed, total",
         json_of(LibraryScanProgress{ScanPhase::Reading, 120, 5000}),
         R"({"phase":"reading","processed":120,"total":5000})"},
        {"scan complete", json_of(LibraryScanComplete{31}), R"({"total":31})"},
        {"settings group by its lowercase wire name",
         json_of(SettingsChanged{SettingsGroup::Appearance}), R"({"group":"appearance"})"},
        {"a stopped engine: null track and device, count 0, volume as a float",
         json_of(AudioStateChanged{stopped}),
         R"({"status":"stopped","currentTrackId":null,"positionMs":0,"atMonotonicMs":0,)"
         R"("durationMs":0,"volume":1.0,"gaplessEnabled":false,"playlistIndex":0,)"
         R"("playlistCount":0,"outputDevice":null,"outputLost":false})"},
        {"a playing engine: count 1, index 0, the device name escaped",
         json_of(AudioStateChanged{playing}),
         R"({"status":"playing","currentTrackId":42,"positionMs":1500,"atMonotonicMs":987654,)"
         R"("durationMs":240000,"volume":0.5,"gaplessEnabled":true,"playlistIndex":0,)"
         R"("playlistCount":1,"outputDevice":"Built-in \"Analog\"","outputLost":false})"},
        {"the device list is the array itself; an empty list is []", json_of(AudioDevicesChanged{}),
         "[]"},
        {"devices in the engine's order",
         json_of(AudioDevicesChanged{{{"Speakers", true}, {"USB DAC", false}}}),
         R"([{"name":"Speakers","isDefault":true},{"name":"USB DAC","isDefault":false}])"},
    };
    // EXPECT rather than ASSERT, so one wrong payload doesn't hide the cases after it; the reason
    // tells which row failed.
    for (const auto& c : cases) {
        EXPECT_EQ(c.json, c.expected) << c.reason;
    }
}

// The whole-state payloads: the wrapped value itself, every key present in its order, a missing
// value written as null.
TEST(EventPayloads, WholeStateSnapshotsAreTheWrappedValueItself) {
    // These ids reappear letter for letter in the expected JSON, so parsing and writing must
    // round-trip.
    const auto first = *domain::EntryId::parse("0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
    const auto second = *domain::EntryId::parse("11111111-2222-4333-8444-555555555555");
    queue::QueueState playing;
    playing.entries = {{first, 12, false}, {second, -3, true}};
    playing.current_index = 0;
    playing.source = domain::PlaySource{domain::PlaySourceKind::Album, 9, "Blue"};
    playing.is_shuffle = true;
    playing.repeat_mode = domain::RepeatMode::All;
    playing.shuffle_mode = domain::ShuffleMode::DustOff;
    // This is 2^32 - 1. A detour through a signed 32-bit number would show up as -1 in the JSON.
    playing.revision = 4'294'967'295u;

    domain::TimersState duration_timer;
    // A ten-minute timer with 59 seconds left. The chosen length stays in spec as durationMs
    // 600000, apart from remainingMs 59000, so the two can't be mixed up unnoticed.
    duration_timer.sleep = domain::SleepTimerState{domain::SleepDuration{600'000}, 59'000, true};
    domain::TimersState end_of_track{
        true, domain::SleepTimerState{domain::SleepEndOfTrack{}, std::nullopt, false}};

    update::UpdateStatusDto idle;
    idle.current_version = "0.1.6";
    // Starts as a copy of idle, so both cases share currentVersion. The values are picked to fill
    // the keys that idle leaves null, zero or false, not to form a likely moment: upToDate stands
    // beside an offer, 512 of 1024 received and an error.
    update::UpdateStatusDto offered = idle;
    offered.install = update::InstallKind::Deb;
    offered.enabled = true;
    offered.can_install = true;
    offered.phase = update::UpdatePhase::UpToDate;
    offered.available = update::AvailableUpdateDto{"0.2.0", std::nullopt, "Fixes.", 1024};
    offered.received = 512;
    offered.error = "UPDATE_SIGNATURE_INVALID";
    // Too large for 32 bits, so the field has to stay 64-bit all the way to the JSON.
    offered.checked_at = 1'700'000'000'000;

    struct Case {
        const char* reason;
        std::string json;
        const char* expected;
    };
    const Case cases[] = {
        {"an empty queue: no current entry is -1, no source is null", json_of(QueueChanged{}),
         R"({"entries":[],"currentIndex":-1,"source":null,"isShuffle":false,)"
         R"("repeatMode":"none","shuffleMode":"standard","revision":0})"},
        {"entries with their ids as text, a negative track id, the largest revision",
         json_of(QueueChanged{playing}),
         R"({"entries":[{"entryId":"0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9","trackId":12,)"
         R"("nextUp":false},{"entryId":"11111111-2222-4333-8444-555555555555","trackId":-3,)"
         R"("nextUp":true}],"currentIndex":0,"source":{"kind":"album","id":9,"label":"Blue"},)"
         R"("isShuffle":true,"repeatMode":"all","shuffleMode":"dust_off","revision":4294967295})"},
        {"no timers: the flag and a null sleep", json_of(TimersChanged{}),
         R"({"stopAfterCurrent":false,"sleep":null})"},
        {"a duration timer in its fade", json_of(TimersChanged{duration_timer}),
         R"({"stopAfterCurrent":false,"sleep":{"spec":{"kind":"duration","durationMs":600000},)"
         R"("remainingMs":59000,"fading":true}})"},
        {"an end-of-track timer has no remaining time", json_of(TimersChanged{end_of_track}),
         R"({"stopAfterCurrent":true,"sleep":{"spec":{"kind":"end_of_track"},)"
         R"("remainingMs":null,"fading":false}})"},
        {"an idle updater writes all nine keys, nulls included", json_of(UpdateChanged{idle}),
         R"({"currentVersion":"0.1.6","install":"other","enabled":false,"canInstall":false,)"
         R"("phase":"idle","available":null,"received":0,"error":null,"checkedAt":null})"},
        {"camelCase phase names, an offer with a null date", json_of(UpdateChanged{offered}),
         R"({"currentVersion":"0.1.6","install":"deb","enabled":true,"canInstall":true,)"
         R"("phase":"upToDate","available":{"version":"0.2.0","date":null,"notes":"Fixes.",)"
         R"("size":1024},"received":512,"error":"UPDATE_SIGNATURE_INVALID",)"
         R"("checkedAt":1700000000000})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.json, c.expected) << c.reason;
    }
}

TEST(EventPayloads, EachCollectionScopeByItsName) {
    // Nothing here walks the enum itself, so a new scope is covered only once it gets a row.
    const std::pair<CollectionScope, const char*> scopes[] = {
        {CollectionScope::Favorites, R"({"scope":"favorites"})"},
        {CollectionScope::Ratings, R"({"scope":"ratings"})"},
        {CollectionScope::Playlists, R"({"scope":"playlists"})"},
        {CollectionScope::Labels, R"({"scope":"labels"})"},
        {CollectionScope::History, R"({"scope":"history"})"},
    };
    for (auto [scope, expected] : scopes) {
        EXPECT_EQ(json_of(CollectionsChanged{scope}), expected);
    }
}

// Each table entry can add its payload type to a type registry and returns a reference to it. The
// loop follows that reference back to the description, which ties every event name to a documented
// type.
TEST(EventRegistration, EntriesComeOutInNameOrderWithTheirDescriptions) {
    EventRegistrationTable table;
    register_app_events(table);
    std::vector<std::string_view> names;
    domain::wire::TypeRegistry types;
    for (const auto& [name, entry] : table.entries()) {
        names.push_back(name);
        const auto reference = entry.register_payload(types);
        const auto* described = types.find(reference.id);
        // ASSERT, because the pointer is dereferenced right below.
        ASSERT_NE(described, nullptr) << name;
        EXPECT_EQ(described->module_path, "zuno_lib::app::events") << name;
        EXPECT_FALSE(described->docs.empty()) << name;
        EXPECT_TRUE(is_valid_event_name(name)) << name;
    }
    // The complete list in sorted order: a newly registered event makes this test fail until its
    // name is added at its sorted place.
    const std::vector<std::string_view> expected = {
        "appearance:changed",  "audio:devices-changed", "audio:error",
        "audio:state-changed", "audio:track-started",   "collections:changed",
        "library:changed",     "library:scan-complete", "library:scan-progress",
        "queue:changed",       "settings:changed",      "timers:changed",
        "update:changed",
    };
    EXPECT_EQ(names, expected);
    // The lookup key is the module path and the type name joined by "::". It finds the type only
    // because the loop above has already run register_payload into the same registry.
    const auto& error = *types.find("zuno_lib::app::events::AudioPlaybackError");
    ASSERT_EQ(error.definition.fields.size(), 2u);
    EXPECT_EQ(error.definition.fields[0].wire_name, "trackId");
    EXPECT_TRUE(error.definition.fields[0].nullable) << "the bindings mark trackId nullable";
    // Only the first line of the docs is compared, and its leading space is part of the stored
    // text.
    EXPECT_EQ(error.docs.substr(0, error.docs.find('\n')),
              " A track could not be played. `code` is a stable error code the webview");
}

TEST(EventRegistrationDeathTest, RegisteringOneNameTwiceStopsStartUp) {
    // The statement runs in a child process, and the text is matched against what that process
    // writes to stderr before it dies.
    EXPECT_DEATH(
        {
            EventRegistrationTable table;
            table.add<LibraryChanged>();
            table.add<LibraryChanged>();
        },
        "registered twice");
}

// Has an event name and, below, a wire description, so emitting it compiles. Only the entry in the
// registration table is absent, which leaves the check at run time as the one thing that can stop
// it.
struct NeverRegistered {
    static constexpr std::string_view kName = "test:never";
};

}  // namespace
}  // namespace zuno::core::ipc::events

// A specialization can't be written inside the unrelated test namespace, so that namespace is
// closed above and reopened after this.
template <>
struct zuno::domain::wire::Declare<zuno::core::ipc::events::NeverRegistered> {
    static const auto& get() {
        // A function-local static: the description is built once, on the first call, and the
        // returned reference stays valid from then on.
        static const auto d = unit<core::ipc::events::NeverRegistered>(
            "NeverRegistered", core::ipc::events::kEventsModule);
        return d;
    }
};

namespace zuno::core::ipc::events {
namespace {

// Reports success and drops the event, so a death with this delivery can't be put down to a failed
// send.
class NoDelivery : public EventDelivery {
    std::expected<void, std::string> deliver(std::string_view, std::string) override { return {}; }
    bool send_frame(std::uint64_t, std::vector<std::uint8_t>) override { return false; }
};

// The managed states are empty, so a lookup of the event registry through this handle finds
// nothing.
AppHandle bare_app() {
    return AppHandle(std::make_shared<ManagedStates>(), std::make_shared<NoDelivery>());
}

// Two different failures told apart by their messages: the headless host has a registry that lacks
// this type, while the bare handle has no registry at all.
TEST(EmitEventDeathTest, AnUnregisteredPayloadOrAMissingRegistryIsAProgrammingError) {
    EXPECT_DEATH(
        {
            ipc::HeadlessHost host;
            emit_event(host.app(), NeverRegistered{});
        },
        "not registered");
    EXPECT_DEATH(emit_library_changed(bare_app()), "before the event registry was mounted");
}

// Takes three routes to the same event list: the named emit functions, the listener made for
// update status, and the sink that turns domain events into wire events.
TEST(Emitters, NamedEmittersAndTheDomainSinkDeliverTheirEvents) {
    ipc::HeadlessHost host;
    emit_collections_changed(host.app(), CollectionScope::History);
    emit_library_changed(host.app());
    emit_appearance_changed(host.app());
    emit_audio_error(host.app(), std::nullopt, "AUDIO_UNPLAYABLE_STREAK");
    emit_queue_changed(host.app(), queue::QueueState{});
    update::UpdateStatusDto status;
    status.current_version = "0.1.6";
    status.phase = update::UpdatePhase::Checking;
    // The listener is a callable bound to the app; it is made and called at once here, and the
    // status arrives as the whole payload.
    update_status_listener(host.app())(status);
    auto sink = make_app_event_sink(host.app());
    sink->emit(DomainScanProgress{ScanPhase::Reading, 120, 5000});
    sink->emit(DomainLibraryChanged{});
    sink->emit(DomainScanComplete{5000});
    sink->emit(DomainSettingsChanged{SettingsGroup::Advanced});

    // Names and JSON are gathered into one list so that a single comparison also fixes the order
    // and the number of events. library:changed is expected twice, once from its named emitter and
    // once from the sink.
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& e : host.events()) {
        got.emplace_back(e.name, e.json);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"collections:changed", R"({"scope":"history"})"},
        {"library:changed", "null"},
        {"appearance:changed", "null"},
        {"audio:error", R"({"trackId":null,"code":"AUDIO_UNPLAYABLE_STREAK"})"},
        {"queue:changed", R"({"entries":[],"currentIndex":-1,"source":null,"isShuffle":false,)"
                          R"("repeatMode":"none","shuffleMode":"standard","revision":0})"},
        {"update:changed",
         R"({"currentVersion":"0.1.6","install":"other","enabled":false,"canInstall":false,)"
         R"("phase":"checking","available":null,"received":0,"error":null,"checkedAt":null})"},
        {"library:scan-progress", R"({"phase":"reading","processed":120,"total":5000})"},
        {"library:changed", "null"},
        {"library:scan-complete", R"({"total":5000})"},
        {"settings:changed", R"({"group":"advanced"})"},
    };
    EXPECT_EQ(got, expected);
}

TEST(Emitters, AFailedDeliveryIsLoggedOnlyAtDebugAndNeverReachesTheCaller) {
    ipc::HeadlessHost host;
    host.main_thread().stop();  // no web view left: every delivery fails

    {
        testing::ScopedRecordingSink at_info(domain::log::Level::Info);
        emit_library_changed(host.app());
        EXPECT_TRUE(at_info->records().empty()) << "at info a failed emission leaves no trace";
    }
    testing::ScopedRecordingSink at_debug(domain::log::Level::Debug);
    emit_library_changed(host.app());
    auto records = at_debug->records();
    // One record, not two: this sink was installed after the first emission. ASSERT guards the
    // indexing below.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Debug);
    EXPECT_EQ(records[0].target, "zuno_lib::app::events");
    EXPECT_EQ(records[0].message, "Could not emit event");
    ASSERT_EQ(records[0].fields.size(), 2u);
    // Only the name of the error field is checked, so the wording of the failure is free to
    // change; the event field must hold the event's name as a string.
    EXPECT_EQ(records[0].fields[0].name, "error");
    EXPECT_EQ(records[0].fields[1].name, "event");
    EXPECT_EQ(std::get<std::string>(records[0].fields[1].value), "library:changed");
}

}  // namespace
}  // namespace zuno::core::ipc::events

namespace zuno::core::audio {
namespace {

TEST(EngineStateDto, CopiesTheEngineStateFieldByField) {
    zuno::audio::EngineState engine;
    engine.status = domain::PlaybackStatus::Paused;
    engine.track_id = 9;
    // Position, timestamp and duration get different values, so a swap between them would show.
    engine.position_ms = 10;
    engine.at_monotonic_ms = 20;
    engine.duration_ms = 30;
    engine.volume = 0.25;
    engine.gapless = true;
    // Set although the expected JSON has no key for it: crossfade must not leak into what is sent.
    engine.crossfade = true;
    engine.output_device = "Speakers";
    EXPECT_EQ(domain::wire::write_json(engine_state_dto(engine)),
              R"({"status":"paused","currentTrackId":9,"positionMs":10,"atMonotonicMs":20,)"
              R"("durationMs":30,"volume":0.25,"gaplessEnabled":true,"playlistIndex":0,)"
              R"("playlistCount":1,"outputDevice":"Speakers","outputLost":false})");
}

}  // namespace
}  // namespace zuno::core::audio
