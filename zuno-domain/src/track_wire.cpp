// The wire declarations of the types in track.hpp: their descriptions and codecs.
#include "zuno/domain/track.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Unlike the Dto records, this type also has members that must stay out of what the page receives,
// so its fields carry markers for that.
template <>
struct Declare<Track> {
    static const auto& get() {
        // A field with neither skip marker is an ordinary wire field, as path is, so a new member
        // that should stay private has to be marked explicitly. Two markers are in use:
        // skip_untyped on lyrics, lyrics_stamp, mtime_ms, size and extras, and skip on file_key
        // and missing_since, which are nullable as well. They are separate calls, so do not swap
        // one for the other. Among the tags, title, artist and album are not nullable, whereas
        // album_artist, composer, genre, year and the track and disc numbers are; a reader may
        // expect null only from the latter.
        static const auto d =
            wire::record<Track>("Track", "zuno_lib::domain")
                .rename_all(wire::Rename::CamelCase)
                .fields(
                    wire::field(&Track::id, "id"), wire::field(&Track::path, "path"),
                    wire::field(&Track::title, "title"), wire::field(&Track::artist, "artist"),
                    wire::field(&Track::album, "album"),
                    wire::field(&Track::album_artist, "album_artist").nullable(),
                    wire::field(&Track::composer, "composer").nullable(),
                    wire::field(&Track::genre, "genre").nullable(),
                    wire::field(&Track::year, "year").nullable(),
                    wire::field(&Track::track_num, "track_num").nullable(),
                    wire::field(&Track::track_total, "track_total").nullable(),
                    wire::field(&Track::disc_num, "disc_num").nullable(),
                    wire::field(&Track::disc_total, "disc_total").nullable(),
                    wire::field(&Track::lyrics, "lyrics")
                        .doc({"The lyrics texts the scan found, one per source. Never sent to "
                              "the webview."})
                        .skip_untyped(),
                    wire::field(&Track::lyrics_stamp, "lyrics_stamp")
                        .doc({"Fingerprint of the sidecar lyrics files seen beside the track (0: "
                              "none)."})
                        .skip_untyped(),
                    wire::field(&Track::comment, "comment").nullable(),
                    wire::field(&Track::duration_ms, "duration_ms"),
                    wire::field(&Track::cover_hash, "cover_hash"),
                    wire::field(&Track::created_at, "created_at").nullable(),
                    wire::field(&Track::mtime_ms, "mtime_ms").skip_untyped(),
                    wire::field(&Track::size, "size").skip_untyped(),
                    wire::field(&Track::file_key, "file_key")
                        .doc({"Content identity (`zuno_fs::file_key`); not sent to the webview."})
                        .skip()
                        .nullable(),
                    wire::field(&Track::missing_since, "missing_since").skip().nullable(),
                    wire::field(&Track::extras, "extras")
                        .doc({"The richer tags and stream data of the last scan. Never sent to "
                              "the webview."})
                        .skip_untyped());
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Track)

}  // namespace zuno::domain::wire
