#pragma once
// The full record of one track: an audio file of the library, or one CUE track inside such a
// file. The web view sees the seventeen members it is written with; the rest stays in the core.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/ids.hpp"
#include "zuno/domain/track_extras.hpp"
#include "zuno/domain/utc_date_time.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {

struct Track {
    TrackId id = 0;
    // The stored path; for a CUE track its virtual path (`cue::virtual_path`).
    std::string path;
    std::string title;
    // Read back from the store: the main artists joined by ", ", empty when there is none.
    std::string artist;
    std::string album;  // empty when the track has no album
    std::optional<std::string> album_artist;
    std::optional<std::string> composer;
    std::optional<std::string> genre;
    std::optional<std::int32_t> year;
    std::optional<std::int32_t> track_num;
    std::optional<std::int32_t> track_total;
    std::optional<std::int32_t> disc_num;
    std::optional<std::int32_t> disc_total;
    std::vector<LyricsCandidate> lyrics;  // at most one per source; filled by the scan only
    std::int64_t lyrics_stamp = 0;        // fingerprint of the sidecar lyrics files, 0: none
    std::optional<std::string> comment;
    std::int64_t duration_ms = 0;
    std::string cover_hash;  // empty: no cover
    std::optional<UtcDateTime> created_at;
    std::int64_t mtime_ms = 0;
    std::int64_t size = 0;
    std::optional<std::string> file_key;
    std::optional<UtcDateTime> missing_since;
    TrackExtras extras;  // filled by the scan only

    bool operator==(const Track&) const = default;
};

}  // namespace zuno::domain

template <>
struct zuno::domain::wire::Declare<zuno::domain::Track> {
    static const auto& get() {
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
