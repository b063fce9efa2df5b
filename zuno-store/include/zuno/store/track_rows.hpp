#pragma once
// The two shapes in which tracks leave the database: the full row (`TrackRecordRow`, which
// becomes a `Track`) and the list row (`TrackListRow`, the row of every track list), plus the
// rows of a list of ids and the JSON array text that carries such a list into SQL.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zuno/domain/ids.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

struct TrackRecordRow {
    std::int64_t id = 0;
    std::string path;
    std::string title;
    std::string artist;  // main artists joined by ", ", empty when none
    std::string album;   // empty when the track has no album
    std::optional<std::string> album_artist;
    std::optional<std::string> composer;
    std::optional<std::string> genre;
    std::optional<std::int32_t> year;
    std::optional<std::int32_t> track_no;
    std::optional<std::int32_t> track_total;
    std::optional<std::int32_t> disc_no;
    std::optional<std::int32_t> disc_total;
    std::optional<std::string> comment;
    std::int64_t duration_ms = 0;
    std::string cover_hash;  // empty when the track has no cover
    std::int64_t added_at_ms = 0;
    std::int64_t mtime_ms = 0;
    std::int64_t size_bytes = 0;
    std::optional<std::int64_t> missing_since_ms;
    std::optional<std::string> file_key;

    bool operator==(const TrackRecordRow&) const = default;
};

struct TrackListRow {
    std::int64_t id = 0;
    std::string title;
    std::string artist;
    std::string album;
    std::optional<std::string> album_artist;
    std::optional<std::string> genre;
    std::optional<std::int32_t> year;
    std::optional<std::int32_t> track_no;
    std::optional<std::int32_t> track_total;
    std::optional<std::int32_t> disc_no;
    std::int64_t duration_ms = 0;
    std::string cover_hash;
    std::optional<std::string> codec;
    bool lossless = false;
    bool liked = false;
    std::optional<std::int32_t> rating;  // half stars 1 to 10; absent when unrated or rated 0
    std::int64_t added_at_ms = 0;
    bool unavailable = false;  // the file is missing or its library folder is offline

    bool operator==(const TrackListRow&) const = default;
};

// The select list of the full row; it needs `tracks` as `t`, `albums` as `al` and the album's
// artist as `aa`. Callers append their own condition to `kTrackRecordSelect` (the same list,
// ending with the FROM clause naming them).
extern const std::string_view kTrackRecordColumns;
extern const std::string_view kTrackRecordSelect;

// The list-row select list, shared by every query that returns list rows. It needs `tracks` as
// `t`, `ratings` as `r`, `albums` as `al` and the album's artist as `aa`.
extern const std::string_view kTrackListColumns;

// The text of a JSON array of the ids, in order ("[]", "[42]", "[1,-2,3]").
std::string ids_json_array(std::span<const std::int64_t> ids);

// The list rows of the ids in the order given: an id twice gives its row twice, an id without a
// track gives nothing, missing and offline tracks come back `unavailable`. Reads on the reader
// pool; fails with "DB_FIND_TRACKS_FAILED".
std::expected<std::vector<TrackListRow>, StoreError> track_rows_by_ids(
    const Store& store, std::span<const std::int64_t> ids);

// The track record of a full row; the scan-only members stay empty. Never fails.
domain::Track track_from_row(TrackRecordRow row);
// The same, into a track already in place (a default one): its fields taken from `row`.
void move_row_into_track(TrackRecordRow&& row, domain::Track& track);

}  // namespace zuno::store
