// The wire declarations of the types in track_details.hpp: their descriptions and codecs.
#include "zuno/domain/track_details.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {
namespace {
// Module path handed to the four records about track details; CoverAccentDto passes its own
// literal instead, so a change here leaves that type where it is.
constexpr std::string_view kTrackDetailsModule = "zuno_lib::track_details";
}  // namespace

// Lets code that knows only the type reach its description through Declare<T>::get(). An explicit
// specialization has to be declared before anything would instantiate the template for the same
// type, so keep each one ahead of the codec macro that names its type.
template <>
struct Declare<ReplayGainDto> {
    // The return type is deduced from the body, so a caller must have seen this definition. It is
    // a reference to one shared, constant object.
    static const auto& get() {
        // Built on the first call and kept: the language initialises a local static once, even
        // when threads race for it, and no order between the statics of different files comes into
        // play. Each field pairs a member pointer with a name, and nothing ties the two, so
        // renaming a member means changing the string by hand. The camel-case rule then makes the
        // wire name from the string: track_gain_db becomes trackGainDb.
        static const auto d =
            record<ReplayGainDto>("ReplayGainDto", kTrackDetailsModule)
                .doc({"ReplayGain values as the file states them; each is absent when the tag is."})
                .rename_all(Rename::CamelCase)
                .fields(field(&ReplayGainDto::track_gain_db, "track_gain_db"),
                        field(&ReplayGainDto::track_peak, "track_peak"),
                        field(&ReplayGainDto::album_gain_db, "album_gain_db"),
                        field(&ReplayGainDto::album_peak, "album_peak"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ReplayGainDto)

template <>
struct Declare<TrackTechnicalDto> {
    static const auto& get() {
        // Several names carry their unit, and it survives the renaming: bitrate_kbps goes out as
        // bitrateKbps. The units are stated nowhere else in this record, so a member whose unit
        // changes needs a new name as well.
        static const auto d =
            record<TrackTechnicalDto>("TrackTechnicalDto", kTrackDetailsModule)
                .doc({"The stream and the file."})
                .rename_all(Rename::CamelCase)
                .fields(field(&TrackTechnicalDto::container, "container"),
                        field(&TrackTechnicalDto::codec, "codec"),
                        field(&TrackTechnicalDto::bitrate_kbps, "bitrate_kbps"),
                        field(&TrackTechnicalDto::sample_rate_hz, "sample_rate_hz"),
                        field(&TrackTechnicalDto::bit_depth, "bit_depth"),
                        field(&TrackTechnicalDto::channels, "channels"),
                        field(&TrackTechnicalDto::size_bytes, "size_bytes"),
                        field(&TrackTechnicalDto::replay_gain, "replay_gain"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TrackTechnicalDto)

template <>
struct Declare<TrackStatsDto> {
    static const auto& get() {
        // The description's remark on times applies to first_played_at and last_played_at, which
        // are points in time; total_played_ms is a length and shares only the unit.
        static const auto d =
            record<TrackStatsDto>("TrackStatsDto", kTrackDetailsModule)
                .doc({"What the history says about the track. Times are unix milliseconds."})
                .rename_all(Rename::CamelCase)
                .fields(field(&TrackStatsDto::play_count, "play_count"),
                        field(&TrackStatsDto::skip_count, "skip_count"),
                        field(&TrackStatsDto::total_played_ms, "total_played_ms"),
                        field(&TrackStatsDto::first_played_at, "first_played_at"),
                        field(&TrackStatsDto::last_played_at, "last_played_at"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TrackStatsDto)

template <>
struct Declare<TrackDetailsDto> {
    static const auto& get() {
        // In a doc list the comma separates entries, while literals with no comma between them are
        // joined by the compiler. The three literals here are thus two entries, the first ending
        // in "opening the folder". Adding or losing a comma changes the entries without any error.
        static const auto d =
            record<TrackDetailsDto>("TrackDetailsDto", kTrackDetailsModule)
                .doc({"Everything the inspector shows. The path is for display and copying; "
                      "opening the folder",
                      "goes through `track_reveal` with the id, never with this text."})
                .rename_all(Rename::CamelCase)
                .fields(
                    field(&TrackDetailsDto::id, "id"), field(&TrackDetailsDto::title, "title"),
                    field(&TrackDetailsDto::artist, "artist"),
                    field(&TrackDetailsDto::album, "album"),
                    field(&TrackDetailsDto::album_artist, "album_artist"),
                    field(&TrackDetailsDto::composer, "composer"),
                    field(&TrackDetailsDto::genre, "genre"), field(&TrackDetailsDto::year, "year"),
                    field(&TrackDetailsDto::date_text, "date_text")
                        .doc({"The date as written in the tag (`2021-03-04`), when it has more "
                              "than a year."}),
                    field(&TrackDetailsDto::track_num, "track_num"),
                    field(&TrackDetailsDto::track_total, "track_total"),
                    field(&TrackDetailsDto::disc_num, "disc_num"),
                    field(&TrackDetailsDto::disc_total, "disc_total"),
                    field(&TrackDetailsDto::bpm, "bpm"),
                    field(&TrackDetailsDto::compilation, "compilation"),
                    field(&TrackDetailsDto::isrc, "isrc"),
                    field(&TrackDetailsDto::comment, "comment"),
                    field(&TrackDetailsDto::duration_ms, "duration_ms"),
                    field(&TrackDetailsDto::cover_hash, "cover_hash"),
                    field(&TrackDetailsDto::added_at, "added_at").doc({"Unix milliseconds."}),
                    field(&TrackDetailsDto::path, "path"),
                    field(&TrackDetailsDto::unavailable, "unavailable")
                        .doc({"The file is missing or its drive is unplugged."}),
                    field(&TrackDetailsDto::technical, "technical"),
                    field(&TrackDetailsDto::stats, "stats"),
                    field(&TrackDetailsDto::lyrics_sources, "lyrics_sources")
                        .doc({"Where lyrics come from (`embedded`, `sidecar`, `user`, …): names "
                              "only, no text."}),
                    field(&TrackDetailsDto::has_musicbrainz_id, "has_musicbrainz_id")
                        .doc({"The file carries a MusicBrainz recording id (the match slot)."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TrackDetailsDto)

template <>
struct Declare<CoverAccentDto> {
    static const auto& get() {
        // The `#rrggbb` form is promised by the text alone and is not part of the field
        // declarations, so whatever fills light and dark has to keep it.
        static const auto d =
            record<CoverAccentDto>("CoverAccentDto", "zuno_lib::domain")
                .doc({"The accent colour of a cover, in the two variants the interface picks "
                      "from: `light` reads on",
                      "light surfaces, `dark` on dark ones. Both are `#rrggbb`."})
                .rename_all(Rename::CamelCase)
                .fields(field(&CoverAccentDto::light, "light"),
                        field(&CoverAccentDto::dark, "dark"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(CoverAccentDto)

}  // namespace zuno::domain::wire
