// Registry descriptions of the hand-written audio records. The keys and their order follow
// `engine_state_to_dto` and `device_list_to_dto`; a test compares them with what those write.
#include "zuno/core/ipc/events/audio_payloads.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::audio {
namespace {

namespace wire = domain::wire;
using wire::Primitive;
using wire::TypeSpec;

// Both names are given by the caller and stored as they stand: no rename rule is applied here, so
// a wrong camelCase spelling in a call goes straight into the description.
wire::FieldSpec field(std::string_view declared, std::string_view wire_name, TypeSpec type,
                      std::string docs = {}) {
    wire::FieldSpec spec;
    spec.declared_name = std::string(declared);
    spec.wire_name = std::string(wire_name);
    // Nullability follows from the type's form, so the two cannot disagree. It has to be read
    // before the next line moves the type away.
    spec.nullable = type.form == TypeSpec::Form::Optional;
    spec.type = std::move(type);
    spec.docs = std::move(docs);
    return spec;
}

// Registers a camelCase record of the audio module under its identity, once; `fields` builds
// the fields (and registers what they refer to) only the first time.
template <class BuildFields>
TypeSpec register_record(wire::TypeRegistry& registry, std::string_view name, std::string docs,
                         BuildFields build_fields) {
    const std::string id = std::string(kAudioModule) + "::" + std::string(name);
    // The id is claimed before `build_fields` runs and the finished description is stored after
    // it. When the id was already claimed, the whole block is skipped and the caller just gets the
    // reference.
    if (registry.reserve(id)) {
        wire::NamedTypeSpec named;
        named.name = std::string(name);
        named.module_path = std::string(kAudioModule);
        named.docs = std::move(docs);
        // These attributes only state the naming rule for both directions. The wire names
        // themselves come from the `field` calls, so a new field must be spelled in camelCase
        // there.
        named.attributes = {{"rename_all.write", "camelCase"}, {"rename_all.read", "camelCase"}};
        named.definition.form = TypeSpec::Form::Record;
        named.definition.fields = build_fields();
        registry.set(id, std::move(named));
    }
    return TypeSpec::reference(id);
}

}  // namespace

// `playlistIndex` and `playlistCount` have no counterpart in the wire declaration of
// EngineStateDTO. Its codec computes them and inserts them right after `gaplessEnabled`, which is
// why they hold that place in this list as well.
TypeSpec register_engine_state_type(wire::TypeRegistry& registry) {
    return register_record(
        registry, "EngineStateDTO",
        wire::doc_text({"The playback state as the webview sees it: the current track by id, never",
                        "by path."}),
        [&registry] {
            const auto u64 = TypeSpec::of_primitive(Primitive::U64);
            const auto usize = TypeSpec::of_primitive(Primitive::Usize);
            // The order of this list is the order of the described keys, so a new member goes
            // where the writer puts it, not simply at the end. Building the list also registers
            // PlaybackStatus, which the first field refers to.
            return std::vector<wire::FieldSpec>{
                field("status", "status",
                      wire::register_type<ipc::events::PlaybackStatus>(registry)),
                field("current_track_id", "currentTrackId",
                      TypeSpec::optional(TypeSpec::of_primitive(Primitive::I64))),
                field("position_ms", "positionMs", u64),
                field("at_monotonic_ms", "atMonotonicMs", u64),
                field("duration_ms", "durationMs", u64),
                field("volume", "volume", TypeSpec::of_primitive(Primitive::F64)),
                field("gapless_enabled", "gaplessEnabled", TypeSpec::of_primitive(Primitive::Bool)),
                field("playlist_index", "playlistIndex", usize),
                field("playlist_count", "playlistCount", usize),
                field("output_device", "outputDevice",
                      TypeSpec::optional(wire::text_type_spec(registry)),
                      wire::doc_text({"The output device the sound comes out of (`null` while "
                                      "there is none)."})),
                field("output_lost", "outputLost", TypeSpec::of_primitive(Primitive::Bool),
                      wire::doc_text({"The device was lost and playback waits for one (see "
                                      "Settings → Audio, \"When the device goes away\")."})),
            };
        });
}

// The same two fields, with the same docs, are declared for the codec in audio_payloads.cpp. A
// change to the record has to be made in both places, or the description stops matching what is
// written.
TypeSpec register_audio_device_type(wire::TypeRegistry& registry) {
    return register_record(
        registry, "AudioDeviceDto", wire::doc_text({"One output device for the picker."}),
        [&registry] {
            return std::vector<wire::FieldSpec>{
                field("name", "name", wire::text_type_spec(registry),
                      wire::doc_text({"The system's name for it: what the settings store."})),
                field("is_default", "isDefault", TypeSpec::of_primitive(Primitive::Bool),
                      wire::doc_text({"The system's default output device right now."})),
            };
        });
}

}  // namespace zuno::core::audio
