/*
 * Builds the playback state sent to the webview and defines how it, the output devices and the
 * analysis packets are written, read and described. Each type has a declaration that its codec
 * works from. EngineStateDTO differs: its codec is written by hand, because it adds two computed
 * playlist members to what the declaration yields. Writing and describing must insert those
 * members at the same place, so both look for the same anchor field.
 */
#include "zuno/core/ipc/events/audio_payloads.hpp"

#include <algorithm>

#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::audio {

// The initializer is positional, so this order must match the member order of EngineStateDTO. The
// three millisecond values stand side by side, and swapping two of them would still compile.
EngineStateDTO engine_state_dto(const zuno::audio::EngineState& state) {
    return EngineStateDTO{state.status,          state.track_id,      state.position_ms,
                          state.at_monotonic_ms, state.duration_ms,   state.volume,
                          state.gapless,         state.output_device, state.output_lost};
}

}  // namespace zuno::core::audio

namespace zuno::domain::wire {

using core::audio::AudioDeviceDto;
using core::audio::EngineStateDTO;

template <>
struct Declare<EngineStateDTO> {
    static const auto& get() {
        // A function-local static is built on the first call, and later calls return the same
        // object.
        static const auto d =
            record<EngineStateDTO>("EngineStateDTO", "zuno_lib::audio")
                .doc({"The playback state as the webview sees it: the current track by id, never",
                      "by path."})
                .rename_all(Rename::CamelCase)
                .fields(field(&EngineStateDTO::status, "status"),
                        field(&EngineStateDTO::current_track_id, "current_track_id"),
                        field(&EngineStateDTO::position_ms, "position_ms"),
                        field(&EngineStateDTO::at_monotonic_ms, "at_monotonic_ms"),
                        field(&EngineStateDTO::duration_ms, "duration_ms"),
                        field(&EngineStateDTO::volume, "volume"),
                        field(&EngineStateDTO::gapless_enabled, "gapless_enabled"),
                        field(&EngineStateDTO::output_device, "output_device")
                            .doc({"The output device the sound comes out of (`null` while there "
                                  "is none)."}),
                        field(&EngineStateDTO::output_lost, "output_lost")
                            .doc({"The device was lost and playback waits for one (see Settings "
                                  "→ Audio, \"When the device goes away\")."}));
        return d;
    }
};

template <>
struct Declare<AudioDeviceDto> {
    static const auto& get() {
        static const auto d =
            record<AudioDeviceDto>("AudioDeviceDto", "zuno_lib::audio")
                .doc({"One output device for the picker."})
                .rename_all(Rename::CamelCase)
                .fields(field(&AudioDeviceDto::name, "name")
                            .doc({"The system's name for it: what the settings store."}),
                        field(&AudioDeviceDto::is_default, "is_default")
                            .doc({"The system's default output device right now."}));
        return d;
    }
};

// AudioDeviceDto gets its codec from the macro, while the codec members of EngineStateDTO are
// defined by hand further down.
ZUNO_WIRE_DEFINE_RECORD_CODEC(AudioDeviceDto)

template <>
struct Declare<core::audio::AnalysisPacket> {
    static const auto& get() {
        using core::audio::AnalysisPacket;
        static const auto d =
            transparent<AnalysisPacket, std::vector<std::uint8_t>>("AnalysisPacket",
                                                                   "zuno_lib::audio")
                .doc({"The bytes of one encoded analysis frame."})
                .convert([](const AnalysisPacket& packet) { return packet.bytes; },
                         [](const std::vector<std::uint8_t>& bytes) {
                             // Every byte list is a valid packet, so the optional is filled in all
                             // cases, the empty list included.
                             return std::optional<AnalysisPacket>(AnalysisPacket{bytes});
                         });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CODEC(core::audio::AnalysisPacket)

// The engine plays one track at a time, so its playlist is computed rather than held: the two
// members stand right after `gaplessEnabled`, in the writer and in the description.
namespace {

// This is the declared name. The writer turns it into its camelCase key first, while `spec`
// compares it as it stands. Renaming the field means changing this constant too, because a write
// that never meets the key leaves both playlist members out.
constexpr std::string_view kPlaylistAfter = "gapless_enabled";

// Tests whether a track id is present, not its value: no track gives 0, and a track with id 0
// still gives 1.
std::uint64_t playlist_count(const EngineStateDTO& v) {
    return v.current_track_id ? 1 : 0;
}

FieldSpec playlist_field(std::string_view declared) {
    FieldSpec spec;
    spec.declared_name = std::string(declared);
    spec.wire_name = apply_to_field(Rename::CamelCase, declared);
    spec.type = TypeSpec::of_primitive(Primitive::Usize);
    return spec;
}

}  // namespace

// Copies the declared members one by one into a new object, so that the computed ones can be
// slipped in at the right moment: `gaplessEnabled`, `playlistIndex`, `playlistCount`, then
// `outputDevice`. The index is 0 even when the count is 0.
Json Codec<EngineStateDTO>::write(const EngineStateDTO& v) {
    const std::string after = apply_to_field(Rename::CamelCase, kPlaylistAfter);
    Json declared = Declare<EngineStateDTO>::get().write(v);
    Json out = Json::object();
    for (auto& [key, value] : declared.items()) {
        out[key] = std::move(value);
        if (key == after) {
            out["playlistIndex"] = 0u;
            out["playlistCount"] = playlist_count(v);
        }
    }
    return out;
}

// Written through the JSON value: the computed members go between the declared ones.
void Codec<EngineStateDTO>::write_text(const EngineStateDTO& v, std::string& out) {
    append_json_value(out, write(v));
}

// Reading uses the declaration alone. The two playlist members have no place in `out`, so a state
// that is written and read back gets them from the track id again.
ReadStatus Codec<EngineStateDTO>::read(const Value& in, EngineStateDTO& out) {
    return Declare<EngineStateDTO>::get().read(in, out);
}

// Registers the declared record first, then replaces its description with a copy that also lists
// the two playlist fields.
TypeSpec Codec<EngineStateDTO>::spec(TypeRegistry& r) {
    auto reference = Declare<EngineStateDTO>::get().spec(r);
    NamedTypeSpec named = *r.find(reference.id);
    auto& fields = named.definition.fields;
    const auto is = [](std::string_view name) {
        return [name](const FieldSpec& f) { return f.declared_name == name; };
    };
    // On a repeated call the fields are already there, and inserting again would list them twice.
    if (std::none_of(fields.begin(), fields.end(), is("playlist_index"))) {
        auto at = std::find_if(fields.begin(), fields.end(), is(kPlaylistAfter));
        // With the anchor at position 6, `playlist_index` goes to 7 and `playlist_count` to 8,
        // which moves `output_device` from 7 to 9. The iterator returned by `insert` must be used
        // for the second one, since the first insertion may reallocate the vector.
        at = fields.insert(at == fields.end() ? at : at + 1, playlist_field("playlist_index"));
        fields.insert(at + 1, playlist_field("playlist_count"));
        r.set(reference.id, std::move(named));
    }
    return reference;
}

}  // namespace zuno::domain::wire
