#pragma once
// What the track inspector reads of one library track: its full row with the stream, file and
// tag extras, its play statistics counted from the play events, and its lyrics sources. Each is
// one statement on the reader pool; all block.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/store/store.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

struct TrackDetailsRow {
    TrackRecordRow record;
    std::optional<std::string> date_text;
    std::optional<double> bpm;
    bool compilation = false;
    std::optional<std::string> container;
    std::optional<std::string> codec;
    std::optional<std::int32_t> bitrate_kbps;
    std::optional<std::int32_t> sample_rate_hz;
    std::optional<std::int32_t> bit_depth;
    std::optional<std::int32_t> channels;
    std::optional<double> rg_track_gain_db;
    std::optional<double> rg_track_peak;
    std::optional<double> rg_album_gain_db;
    std::optional<double> rg_album_peak;
    std::optional<std::string> isrc;
    std::optional<std::string> mb_recording_id;
    bool unavailable = false;  // the file is missing or its root is offline
    bool operator==(const TrackDetailsRow&) const = default;
};

struct TrackPlayStats {
    std::int64_t play_count = 0;  // counted plays
    std::int64_t skip_count = 0;
    std::int64_t total_played_ms = 0;             // every event's listening time, skips included
    std::optional<std::int64_t> first_played_at;  // of counted plays, Unix ms
    std::optional<std::int64_t> last_played_at;
    bool operator==(const TrackPlayStats&) const = default;
};

// The track's row whatever its presence, or nothing when no track has the id. A failing
// statement or decode: "DB_FIND_TRACK_BY_ID_FAILED".
std::expected<std::optional<TrackDetailsRow>, StoreError> find_track_details(const Store& store,
                                                                             std::int64_t id);

// Counted from `play_events` on every call. A failure: "DB_HISTORY_READ_FAILED".
std::expected<TrackPlayStats, StoreError> load_track_play_stats(const Store& store,
                                                                std::int64_t id);

// The sources of the track's stored lyrics in byte order. A failure:
// "DB_FIND_TRACK_BY_ID_FAILED".
std::expected<std::vector<std::string>, StoreError> track_lyrics_sources(const Store& store,
                                                                         std::int64_t id);

}  // namespace zuno::store
