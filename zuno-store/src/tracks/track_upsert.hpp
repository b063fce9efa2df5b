#pragma once
// The record the save of one scanned track writes, and the per-track step itself.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalog/names.hpp"
#include "lib/sqlite/statement_cache.hpp"
#include "lyrics/lyrics_rows.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store::tracks {

struct TrackUpsert {
    std::int64_t root_id = 0;
    std::string path;
    std::string rel_path;
    std::string title;
    std::string artist;
    std::string album;
    std::optional<std::string> album_artist;
    std::optional<std::string> composer;
    std::optional<std::string> genre_text;
    std::optional<std::string> comment;
    std::optional<std::string> file_key;
    std::string cover_hash;
    std::optional<std::uint32_t> year;
    std::optional<std::uint32_t> track_no;
    std::optional<std::uint32_t> track_total;
    std::optional<std::uint32_t> disc_no;
    std::optional<std::uint32_t> disc_total;
    std::int64_t size_bytes = 0;
    std::int64_t mtime_ms = 0;
    std::int64_t duration_ms = 0;
    std::int64_t lyrics_stamp = 0;
    std::vector<NewLyricsRow> lyrics;  // blank texts left out, kinds found by the parser
    domain::TrackExtras extras;
};

// Copies the fields and prepares the lyrics (parsing each text only for its kind).
TrackUpsert to_track_upsert(std::int64_t root_id, std::string rel_path, const domain::Track& track);

// A tag number as stored: a value above the signed 32-bit range that the rows are read with is
// saved as absent, so that it cannot break every later read of the row.
std::optional<std::int64_t> stored_tag_number(std::optional<std::uint32_t> value);

// What a save keeps for one transaction: its prepared statements and its name cache.
struct SaveContext {
    explicit SaveContext(sqlite::Connection& connection) : statements(connection) {}
    sqlite::StatementCache statements;
    catalog::NameCache names;
    // A new track's artist and genre links are written before its row, under its coming id, so
    // that the row's insert writes its search rows once, complete, instead of each link rewriting
    // them. False keeps the plain order (row, then links), which leaves the same tables.
    bool links_before_new_rows = true;
    // A save of a known path whose indexed and trigger-watched columns stay as they are (a
    // rescan of a touched file) writes only its other columns; false always runs the full upsert,
    // which leaves the same row.
    bool narrow_touch_updates = true;
    // The id the next new row of this transaction takes (one above the largest), read once from
    // the table and then counted up by the rows this save inserts under it: no other statement of
    // a save inserts track rows. Absent until read, or when the largest id is the top of the range.
    std::optional<std::int64_t> next_track_id;
    // Whether this transaction checks foreign keys at its commit (set before the first links
    // written ahead of their row; the engine clears it at the commit).
    bool foreign_keys_deferred = false;
    // A new track's search rows are left to `finish_track_saves`, which writes those of every
    // new track of the save at once (needs `links_before_new_rows`; the batch saves turn it
    // on). False writes them with each row, which leaves the same rows.
    bool search_rows_at_end = false;
    // Whether a track of this save waits for its search rows.
    bool search_rows_pending = false;
    // A cover row written once per distinct cover of the save: a track whose cover this save
    // already wrote with the same values skips the statement, which would change nothing. False
    // writes it for every track, which leaves the same row.
    bool covers_once = true;
    // The values this save last wrote for each cover hash.
    std::unordered_map<std::string, domain::CoverInfo> covers_written;
    // Whether the schema keeps the lists of tracks a lookup may still want (false only for a
    // database older than them, which the benchmarks and upgrade tests write).
    bool lookup_lists = true;
    // The tracks whose rows this save wrote in full and that wait for the lists at its end (a
    // new track listed for its search rows is brought up to date with those).
    std::vector<std::int64_t> lookup_list_ids;
};

// Writes one track on the open transaction; gives its id. Failures carry
// "DB_SAVE_TRACK_FAILED". Every save ends with `finish_track_saves` before its commit.
std::expected<std::int64_t, StoreError> upsert_scanned_track(SaveContext& context,
                                                             const TrackUpsert& upsert);

// Brings the lists of tracks a lookup may still want up to date for the tracks the save wrote,
// and writes the search rows left to the end of the save and empties their list; nothing when
// neither is left. Failures carry "DB_SAVE_TRACK_FAILED".
std::expected<void, StoreError> finish_track_saves(SaveContext& context);

}  // namespace zuno::store::tracks
