#pragma once
// The full record of one track: an audio file of the library, or one CUE track inside such a
// file. The web view sees the seventeen members it is written with; the rest stays in the core.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/heap_value.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/domain/track_extras.hpp"
#include "zuno/domain/utc_date_time.hpp"
#include "zuno/domain/wire/io.hpp"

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
    // Filled by the scan only; on the heap, so that the many records read back from the store,
    // which leave it empty, stay small.
    HeapValue<TrackExtras> extras;

    bool operator==(const Track&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(Track);

}  // namespace zuno::domain::wire
