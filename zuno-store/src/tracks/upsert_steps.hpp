#pragma once
// The steps of `upsert_scanned_track` that write one table each, in the order the save runs them.
// Every step runs on the save's kept statements, inside the caller's transaction.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "tracks/track_upsert.hpp"

namespace zuno::store::tracks {

// The text trimmed of white space; absent when that leaves it empty.
std::optional<std::string> trimmed_or_absent(const std::optional<std::string>& value);
std::optional<std::string> trimmed_or_absent(const std::string& value);

// The `tracks` row, inserted or updated by path; gives the track's id. A new row takes `new_id`
// when one is given, else the id the engine picks.
std::expected<std::int64_t, sqlite::Error> write_track_row(
    SaveContext& context, const TrackUpsert& upsert, std::optional<std::int64_t> album_id,
    std::int64_t now, std::optional<std::int64_t> new_id = std::nullopt);

// The links of the four artist roles; gives the ids of the main artists, once per accepted name.
std::expected<std::vector<std::int64_t>, sqlite::Error> write_artist_links(
    SaveContext& context, std::int64_t track_id, const TrackUpsert& upsert);

// The genre links.
std::expected<void, sqlite::Error> write_genre_links(SaveContext& context, std::int64_t track_id,
                                                     const TrackUpsert& upsert);

// The cover row; an existing one keeps its source and creation time.
std::expected<void, sqlite::Error> write_cover_row(SaveContext& context, const TrackUpsert& upsert,
                                                   std::int64_t now);

// The album shows the cover most of its tracks have, unless the user chose one.
std::expected<void, sqlite::Error> update_album_cover(SaveContext& context, std::int64_t album_id,
                                                      const std::string& cover_hash);

// The sidecar and embedded lyrics rows follow the files; user and online rows stay.
std::expected<void, sqlite::Error> write_lyrics(SaveContext& context, std::int64_t track_id,
                                                const TrackUpsert& upsert, std::int64_t now);

}  // namespace zuno::store::tracks
