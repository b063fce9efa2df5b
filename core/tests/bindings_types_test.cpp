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
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/ledger_export.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::ipc {
namespace {

namespace wire = domain::wire;
using namespace ipc::events;

// Builds a fresh collection on each call, so a test can hold references into its own copy without
// touching another test's. Only the events are entered here, through the table; the command types
// that later tests look up (the wire error, the export choices) come in through
// build_bindings_types itself.
BindingsTypeCollection app_collection() {
    EventRegistrationTable table;
    register_app_events(table);
    return build_bindings_types(table);
}

// A missing id gives a readable line instead of a null dereference, so the string comparison in
// the calling test fails and its diff names the id that was not found.
std::string describe_entry(const wire::TypeRegistry& types, std::string_view id) {
    const auto* spec = types.find(id);
    return spec ? wire::describe(*spec) : "(not registered: " + std::string(id) + ")\n";
}

// Looks an id up for tests that go on to read its members. The result refers into the registry, so
// the collection it came from has to stay alive as long as the reference is used; the callers keep
// it in a local for that reason.
const wire::NamedTypeSpec& entry(const wire::TypeRegistry& types, std::string_view id) {
    const auto* spec = types.find(id);
    if (spec == nullptr) {
        // A fatal ASSERT needs a function returning void, so the miss is recorded as a non-fatal
        // failure and the caller carries on with an empty spec. That spec is static because a
        // reference to it leaves the function.
        ADD_FAILURE() << "not registered: " << id;
        static const wire::NamedTypeSpec none;
        return none;
    }
    return *spec;
}

TEST(BindingsTypes, EventsInNameOrderEachWithItsPayloadIdentity) {
    const auto collection = app_collection();
    // Sorted by event name, which is the order the collection has to give them in. A new event
    // goes in at its sorted place, not at the end.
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
    // Copied into a vector of pairs so that one comparison covers names, payload ids, order and
    // count together, and a failure prints both lists whole.
    const std::vector<std::pair<std::string, std::string>> events(collection.events().begin(),
                                                                  collection.events().end());
    EXPECT_EQ(events, expected);
    for (const auto& [name, id] : events) {
        const auto& spec = entry(collection.types(), id);
        EXPECT_EQ(spec.module_path, "zuno_lib::app::events") << name;
        // An id is the module path and the type name joined by two colons: "zuno_lib::app::events"
        // and "QueueChanged" have to give "zuno_lib::app::events::QueueChanged". An entry whose
        // name was changed without its id would fail here.
        EXPECT_EQ(spec.module_path + "::" + spec.name, id) << name;
        // On empty docs substr(0, 1) yields an empty string and does not throw, so a payload
        // without any docs fails this check as well.
        EXPECT_EQ(spec.docs.substr(0, 1), " ") << name << ": docs keep their leading space";
    }
}

// Each type once, in the order it was first met: the events' payloads in name order, each
// followed by the types it reaches first, then the commands with theirs. Types reached from several
// payloads (the text type, the list type, i64 ids) stand once.
TEST(BindingsTypes, EveryTypeIsRegisteredOnceInTheOrderItWasFirstReached) {
    const auto collection = app_collection();
    // A generic comes after what it is applied to: AudioDevicesChanged reaches AudioDeviceDto,
    // whose name field brings in the text type, and only then does the list type follow. A field
    // added to an early payload can therefore move entries far below it, because a type stands
    // where it was first met.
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
        // Then the commands' types, in the registry's order of the commands: `get_app_info`'s
        // answer, the wire error of `play_track` before the result type around it, and
        // `analysis_subscribe`'s channel after its message type.
        "zuno_lib::ipc::app::AppInfoDto",
        "zuno_lib::error::AppError",
        "zuno_domain::severity::Severity",
        "builtin::Result",
        "zuno_lib::audio::AnalysisPacket",
        "framework::ipc::Channel",
    };
    const auto& order = collection.types().order();
    // Has to be fatal: with fewer entries than expected, begin() + expected.size() below would
    // point past the end.
    ASSERT_GE(order.size(), expected.size());
    // Only the leading part of the order is compared, so types that later commands bring in can
    // follow without a change here. Anything newly reached by an event, or by the commands up to
    // analysis_subscribe, shifts this part and has to be entered in the list.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + expected.size()), expected);
}

// Gathers the ids that a spec names anywhere inside itself. It walks the nested specs but does not
// look an id up and go on into that type's definition, so types that refer to themselves or to
// each other cannot make it loop. For a list of AudioDeviceDto it yields both builtin::List and
// the DTO's id, since the bound of a generic is visited along with the reference that holds it.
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
    // A variant can carry bare types or named fields; both can refer to other types, so both lists
    // are walked.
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
    // Going through every registered id makes up for collect_references staying within one
    // definition: what a referenced type refers to in turn is checked when the loop comes to that
    // type.
    for (const auto& id : types.order()) {
        const auto& spec = entry(types, id);
        // An id can be present while its entry is still without a name, so finding a target in the
        // registry is not enough. This check on the entry itself covers such a placeholder.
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
    // The expected texts are raw strings, so the \n inside the docs is a backslash and an n: the
    // description escapes line breaks in docs and keeps each docs text on one line. The real line
    // feed before the closing parenthesis belongs to the expected text too.
    EXPECT_EQ(
        describe_entry(collection.types(), "zuno_lib::app::events::AudioPlaybackError"),
        R"(AudioPlaybackError in zuno_lib::app::events [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " A track could not be played. `code` is a stable error code the webview\n translates (`errors.<CODE>`); `track_id` is absent for faults that are not\n about one track."
  record
    track_id (wire "trackId"): optional i64, nullable
    code (wire "code"): builtin::String
)");
    // The counterpart without an optional field: none of its keys is marked nullable, and the enum
    // field appears as a reference by id, not spelled out in place.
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
    // The one wrapper here around a list. Its definition is the list type with the element bound
    // to T and marked inline, where the wrappers below show just the id of the type they hold.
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
        // The whole attribute list is compared, so a rename rule next to transparent would fail.
        // The wrapper has no keys of its own for such a rule to work on.
        EXPECT_EQ(spec.attributes, (std::vector<wire::Attribute>{{"transparent", ""}})) << wrapper;
        EXPECT_EQ(wire::describe(spec.definition), target) << wrapper;
        // Ties the printed reference back to a real entry: the target has to be registered, and
        // its own module path and name have to spell the same id.
        EXPECT_EQ(entry(types, target).module_path + "::" + entry(types, target).name, target);
    }
    for (auto empty :
         {"zuno_lib::app::events::LibraryChanged", "zuno_lib::app::events::AppearanceChanged"}) {
        const auto& spec = entry(types, empty);
        // A payload without data is described as nothing and not as a record with no fields,
        // because null is written for it and not an empty object.
        EXPECT_EQ(spec.definition, wire::TypeSpec::nothing()) << empty << " writes null";
        EXPECT_TRUE(spec.attributes.empty()) << empty;
    }
}

TEST(BindingsTypes, TheAudioRecordsAreDescribedAsTheirWritersWriteThem) {
    const auto collection = app_collection();
    const auto& types = collection.types();
    // Only fields that have docs get a docs line, one level deeper than the field. Take care when
    // editing these docs: a closing parenthesis directly followed by a double quote ends the raw
    // string, and in the line about the output device only the full stop keeps the two apart.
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
    // Reached through the device list payload, where it is the element type. Neither of its fields
    // is optional, so a device is described as always having a name and a default mark.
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

// Whether `value` is what the described type `type` lets the page expect.
bool fits(const wire::TypeRegistry& types, const wire::TypeSpec& type,
          const nlohmann::ordered_json& value) {
    using Form = wire::TypeSpec::Form;
    using wire::Primitive;
    // Looks one level deep. An optional is unwrapped by calling fits again on its argument, but a
    // named record is only checked to be an object; its own keys are not compared. A record whose
    // keys matter needs a case of its own in the test below.
    switch (type.form) {
        case Form::Optional:
            return value.is_null() || fits(types, type.args.at(0), value);
        case Form::Primitive:
            switch (type.primitive) {
                case Primitive::Bool:
                    return value.is_boolean();
                case Primitive::I8:
                case Primitive::I16:
                case Primitive::I32:
                case Primitive::I64:
                    // True for unsigned numbers as well, which matters because the parser stores
                    // any whole number without a minus sign as unsigned: a track id of 3 still
                    // fits i64.
                    return value.is_number_integer();
                case Primitive::U8:
                case Primitive::U16:
                case Primitive::U32:
                case Primitive::U64:
                case Primitive::Usize:
                    // Stricter than the signed case: a parsed -1 is stored as a signed number and
                    // does not fit.
                    return value.is_number_unsigned();
                case Primitive::F32:
                case Primitive::F64:
                    // The parser takes 1 for an integer and 1.0 for a float, so a volume written
                    // without a fraction or an exponent does not fit f64. The writer has to keep
                    // the number recognisable as a float.
                    return value.is_number_float();
                case Primitive::Text:
                    return value.is_string();
                case Primitive::Any:
                    return true;
            }
            // Reached only by a primitive that the inner switch does not name, which then counts
            // as a mismatch and does not slip through.
            return false;
        case Form::Reference: {
            // Text is a reference to a registered type like the named ones, so it is picked out by
            // its id before the lookup decides by the form of the definition.
            if (type.id == wire::kTextTypeId) {
                return value.is_string();
            }
            const auto* named = types.find(type.id);
            if (named == nullptr) {
                return false;
            }
            // A choice is expected as the bare wire name of its variant, for example "labels" for
            // CollectionScope::Labels. Whether the string is one of the described names is not
            // looked at here.
            if (named->definition.form == Form::Choice) {
                return value.is_string();
            }
            if (named->definition.form == Form::Record) {
                return value.is_object();
            }
            // A named type of another form, such as a transparent wrapper, is accepted without a
            // look at the value.
            return true;
        }
        default:
            return true;
    }
}

// The record payloads as written: each key, in order, is a described field's wire name, and
// each value has the field's described type. This holds the hand-kept members of the engine
// state (its computed playlist) to the same description as the declared ones.
TEST(BindingsTypes, WrittenRecordsHaveTheDescribedKeysAndTypes) {
    // Fills both optional fields, so the state is checked once with a number and a string in them;
    // the default-constructed state among the cases covers the keys as they are when nothing was
    // set.
    audio::EngineStateDTO state;
    state.current_track_id = 3;
    state.output_device = "Speakers";

    // The id names the entry whose fields are expected, the json is what the writer produced, and
    // the reason is printed on failure to tell apart cases that share an id.
    struct Case {
        const char* reason;
        std::string id;
        std::string json;
    };
    // AudioStateChanged is checked against the entry of EngineStateDTO: the wrapper is
    // transparent, so its JSON carries the keys of the state directly, and its own definition has
    // no fields to compare with.
    const Case cases[] = {
        {"one key", "zuno_lib::app::events::AudioTrackStarted",
         wire::write_json(AudioTrackStarted{1})},
        {"a null key is still written, before code", "zuno_lib::app::events::AudioPlaybackError",
         wire::write_json(AudioPlaybackError{std::nullopt, "AUDIO_DECODE_FAILED"})},
        {"three keys in order", "zuno_lib::app::events::LibraryScanProgress",
         wire::write_json(LibraryScanProgress{domain::ScanPhase::Saving, 1, 2})},
        {"an enum-valued key", "zuno_lib::app::events::SettingsChanged",
         wire::write_json(SettingsChanged{domain::SettingsGroup::Lyrics})},
        {"an enum of the events module", "zuno_lib::app::events::CollectionsChanged",
         wire::write_json(CollectionsChanged{CollectionScope::Labels})},
        {"computed keys (playlistIndex, playlistCount) are described with their types",
         "zuno_lib::audio::EngineStateDTO", wire::write_json(AudioStateChanged{state})},
        {"a stopped engine writes its computed count as 0", "zuno_lib::audio::EngineStateDTO",
         wire::write_json(audio::EngineStateDTO{})},
        {"one device object", "zuno_lib::audio::AudioDeviceDto",
         wire::write_json(audio::AudioDeviceDto{"Speakers", true})},
    };
    const auto collection = app_collection();
    for (const auto& c : cases) {
        const auto& fields = entry(collection.types(), c.id).definition.fields;
        // ordered_json keeps the keys as they were written. The plain json type would sort them,
        // and the walk in step with the fields would no longer test the writer's order.
        const auto written = nlohmann::ordered_json::parse(c.json);
        // Fatal because the loop below indexes the fields by position; with more keys than fields
        // it would read past the end.
        ASSERT_EQ(written.size(), fields.size()) << c.id << ": " << c.reason;
        std::size_t i = 0;
        for (const auto& [key, value] : written.items()) {
            const auto& field = fields[i++];
            EXPECT_EQ(key, field.wire_name) << c.id << ": " << c.reason;
            // The described wire name has to follow from the declared one as well, such as trackId
            // from track_id, so a name set by hand against the rename rule is caught even when
            // writer and description agree on it.
            EXPECT_EQ(field.wire_name,
                      wire::apply_to_field(wire::Rename::CamelCase, field.declared_name))
                << c.id;
            EXPECT_TRUE(fits(collection.types(), field.type, value))
                << c.id << "." << key << " = " << value.dump() << " is not "
                << wire::describe(field.type);
        }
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
    // Turns the position into an enumerator, which works only while the enumerators count up from
    // 0 in the order of the described variants. At i = 3 the described name is "labels", so the
    // enumerator with value 3 has to be written as that. Reordering one side without the other
    // fails here.
    for (std::size_t i = 0; i < variants.size(); ++i) {
        EXPECT_EQ(variants[i].wire_name, wire::wire_name(static_cast<CollectionScope>(i)))
            << "the described wire name is what the payload writes";
    }
}

TEST(BindingsTypes, TheWireErrorStandsUnderItsExportedName) {
    const auto collection = app_collection();
    // The C++ type is domain::AppErrorWire, while the entry carries the id, name and module path
    // that the bindings export. The three have to agree, since references go by the id.
    const auto& error = entry(collection.types(), "zuno_lib::error::AppError");
    EXPECT_EQ(error.name, "AppError");
    EXPECT_EQ(error.module_path, "zuno_lib::error");
    std::vector<std::string> keys;
    for (const auto& field : error.definition.fields) {
        keys.push_back(field.wire_name);
    }
    // Compared in order, as the fields are described. A key added to the wire error has to be
    // entered here at its place.
    EXPECT_EQ(keys, (std::vector<std::string>{"code", "message", "severity", "context"}));
    // A command result's error side refers to the same entry, adding nothing.
    auto copy = collection.types();
    // Taken before the registration below, which writes to the registry it is given; the copy
    // leaves the collection itself as it was.
    const auto size = copy.size();
    auto result = wire::register_type<std::expected<void, domain::AppErrorWire>>(copy);
    // A void success side is described as the empty tuple (), and the error side as a reference to
    // the entry checked above, not as a second definition of its fields.
    EXPECT_EQ(wire::describe(result), "builtin::Result<T = (), E = zuno_lib::error::AppError>");
    EXPECT_EQ(copy.size(), size) << "the commands registered the result type already";
}

// The export command's two choices: their entries, and the wire names both ways.
TEST(BindingsTypes, TheLedgerExportChoices) {
    const auto collection = app_collection();
    // A change to a variant shows up twice in this test: in the description here and in the
    // wire_name loop below, which asks the enum directly.
    EXPECT_EQ(
        describe_entry(collection.types(), "zuno_lib::ledger::LedgerExportFormat"),
        R"(LedgerExportFormat in zuno_lib::ledger [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " What an export is written as."
  choice
    Csv (wire "csv")
    Json (wire "json")
    M3u8 (wire "m3u8")
    Txt (wire "txt")
)");
    EXPECT_EQ(
        describe_entry(collection.types(), "zuno_lib::ledger::LedgerExportFilter"),
        R"(LedgerExportFilter in zuno_lib::ledger [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " Which tracks an export includes."
  choice
    All (wire "all")
    Present (wire "present")
    Missing (wire "missing")
)");
    // Naming std::pair in the first element gives the list its element type; the plain braces
    // after it are converted to the same pair. Each name has to equal the wire name in the
    // description above, so description and conversion cannot drift apart.
    for (auto [format, name] : {std::pair{domain::LedgerExportFormat::Csv, "csv"},
                                {domain::LedgerExportFormat::Json, "json"},
                                {domain::LedgerExportFormat::M3u8, "m3u8"},
                                {domain::LedgerExportFormat::Txt, "txt"}}) {
        EXPECT_EQ(wire::wire_name(format), name);
    }
    // The same check for the filter. A new enumerator is not picked up by itself: it needs a line
    // here and one in the expected description.
    for (auto [filter, name] : {std::pair{domain::LedgerExportFilter::All, "all"},
                                {domain::LedgerExportFilter::Present, "present"},
                                {domain::LedgerExportFilter::Missing, "missing"}}) {
        EXPECT_EQ(wire::wire_name(filter), name);
    }
}

}  // namespace
}  // namespace zuno::core::ipc
