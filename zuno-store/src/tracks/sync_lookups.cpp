/*
 * Finds track rows by root, path, id or file key, and carries out two changes to them: marking a
 * track missing and moving it to a new location. Reads go through ops::read and changes through
 * ops::write_transaction. Both changes alter what decides membership in the lookup lists, so each
 * one refreshes the lists for its track on the same connection, after the update and only when a
 * row was really written. The count from connection.changes() decides that, so it is read before
 * another statement runs.
 */
#include "zuno/store/sync_lookups.hpp"

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/unmapped_read.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "tracks/column_lookup.hpp"
#include "tracks/lookup_lists.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kActivePathsCode = "DB_LIST_ACTIVE_PATHS_FAILED";
constexpr std::string_view kByPathCode = "DB_FIND_TRACK_BY_PATH_FAILED";

template <class T>
using Result = std::expected<T, sqlite::Error>;

// A track marked missing or moved back in: the lookup lists come up to date for it.
Result<void> lookup_lists_of(sqlite::Connection& connection, std::int64_t track_id) {
    // The Ids form binds a single JSON array, so even one id is wrapped: 42 is bound as [42] and
    // json_each turns it back into a row.
    const std::int64_t ids[] = {track_id};
    return tracks::refresh_lookup_lists(connection, tracks::LookupListTracks::Ids,
                                        ids_json_array(ids));
}

// Reads by position and so depends on the column order in list_active_paths: 0 to 3 are path, id,
// size and mtime, 4 and 5 are the two flags, and 6 is the lyrics stamp. A column added or moved
// there has to be followed here.
Result<std::pair<std::string, ActivePath>> active_path_of(const sqlite::Statement& row) {
    auto values = sqlite::columns<std::string, std::int64_t, std::int64_t, std::int64_t>()(row);
    auto complete = tracks::bool_at(row, 4);
    auto missing = tracks::bool_at(row, 5);
    auto stamp = row.int64_at(6);
    // All the reads are done first, then the first error in this list is returned. A successful
    // read contributes a null pointer, so once the loop has passed, every value below can be
    // dereferenced.
    for (const auto* failed :
         {values ? nullptr : &values.error(), complete ? nullptr : &complete.error(),
          missing ? nullptr : &missing.error(), stamp ? nullptr : &stamp.error()}) {
        if (failed)
            return std::unexpected(*failed);
    }
    // The names are references into `values`, which lets the path be moved out instead of copied.
    auto& [text, id, size, mtime] = *values;
    return std::pair{std::move(text), ActivePath{id, size, mtime, *complete, *missing, *stamp}};
}

// Goes in two steps, from the statement to a stored row and from that to the domain track, so the
// finds by id and by path decode a record alike.
Result<domain::Track> decode_track_record(const sqlite::Statement& row) {
    auto decoded = tracks::track_row_from_db(row);
    if (!decoded)
        return std::unexpected(decoded.error());
    return track_from_row(std::move(*decoded));
}

}  // namespace

std::expected<std::unordered_map<std::string, ActivePath>, StoreError> list_active_paths(
    const Store& store, std::int64_t root_id) {
    return ops::read(
        store, kActivePathsCode,
        [&](sqlite::Connection& connection) -> Result<std::unordered_map<std::string, ActivePath>> {
            // Every track of the root is read once: not through the map (see UnmappedRead).
            const sqlite::UnmappedRead unmapped(connection);
            // Tracks marked missing are included and carry a flag. The flags are built from IS NOT
            // NULL tests, which give 0 or 1 and never NULL, so the strict bool read fits them. A
            // row with a file_key but a NULL codec counts as not complete.
            auto rows = sqlite::collect_rows(
                connection,
                "SELECT path, id, size_bytes, mtime_ms,\n"
                " (file_key IS NOT NULL AND codec IS NOT NULL), missing_since IS NOT NULL,\n"
                " lyrics_stamp FROM tracks WHERE root_id = ?1",
                active_path_of, root_id);
            if (!rows)
                return std::unexpected(rows.error());
            std::unordered_map<std::string, ActivePath> map;
            map.reserve(rows->size());
            for (auto& [path, active] : *rows)
                map.insert_or_assign(std::move(path), active);
            return map;
        });
}

// Gives an empty optional for a track that is marked missing or whose root is offline, just as for
// an unknown id. find_track_by_path has no such filter, so the two can disagree about the same
// track.
std::expected<std::optional<domain::Track>, StoreError> find_track_by_id(const Store& store,
                                                                         std::int64_t id) {
    static const std::string sql =
        std::string(kTrackRecordSelect) +
        " WHERE t.id = ?1 AND t.missing_since IS NULL AND t.root_offline = 0 LIMIT 1";
    return ops::read(store, "DB_FIND_TRACK_BY_ID_FAILED",
                     [&](sqlite::Connection& connection) -> Result<std::optional<domain::Track>> {
                         auto statement = connection.kept_statement(sql);
                         if (!statement)
                             return std::unexpected(statement.error());
                         // The connection keeps this statement for later calls, so it has to be
                         // reset on each way out, errors included. Left in the middle of a row, it
                         // would hold its read open and refuse the next bind.
                         const sqlite::ResetOnExit reset(**statement);
                         if (auto bound = (*statement)->bind(1, id); !bound)
                             return std::unexpected(bound.error());
                         return sqlite::optional_row(**statement, decode_track_record);
                     });
}

// Returns the row whatever its state, so a caller that needs a present track has to look at more
// than whether a result came back.
std::expected<std::optional<domain::Track>, StoreError> find_track_by_path(const Store& store,
                                                                           std::string_view path) {
    static const std::string sql = std::string(kTrackRecordSelect) + " WHERE t.path = ?1 LIMIT 1";
    return ops::read(store, kByPathCode,
                     [&](sqlite::Connection& connection) -> Result<std::optional<domain::Track>> {
                         return sqlite::optional_row(connection, sql, decode_track_record, path);
                     });
}

// An empty optional means no track has this path. The stamp itself is read as a plain integer, as
// in list_active_paths, with no separate outcome for NULL.
std::expected<std::optional<std::int64_t>, StoreError> lyrics_stamp_of_path(const Store& store,
                                                                            std::string_view path) {
    return ops::read(store, kActivePathsCode,
                     [&](sqlite::Connection& connection) -> Result<std::optional<std::int64_t>> {
                         return sqlite::optional_row(
                             connection, "SELECT lyrics_stamp FROM tracks WHERE path = ?1",
                             sqlite::column<std::int64_t>(0), path);
                     });
}

// Keeps the row and only stamps the time it went missing. The first stamp stays: a track marked at
// 1000 and marked again at 2000 still holds 1000, because the second update matches no row.
std::expected<void, StoreError> soft_delete_track(const Store& store, std::int64_t track_id) {
    const std::int64_t now = ops::now_unix_ms();
    return ops::write_transaction(
        store, "DB_SOFT_DELETE_TRACK_FAILED", [&](sqlite::Connection& connection) -> Result<void> {
            if (auto done = connection.run(
                    "UPDATE tracks SET missing_since = ?1 WHERE id = ?2 AND missing_since IS NULL",
                    now, track_id);
                !done)
                return done;
            // No row changed, because the id is unknown or the track was already marked. That is a
            // success, and the lists need no refresh since nothing they depend on has moved.
            if (connection.changes() == 0)
                return {};
            return lookup_lists_of(connection, track_id);
        });
}

// Finds the virtual tracks cut from one audio file. For "/m/a.flac" the range takes in
// "/m/a.flac", U+001F, "cue=1", but neither "/m/a.flac" itself, which sorts below it, nor
// "/m/a.flac2", which sorts above. Unlike a LIKE pattern, the range needs no escaping of '%' or
// '_' in a path. Tracks of an offline root are included, and the query sets no order.
std::expected<std::vector<std::pair<std::int64_t, std::string>>, StoreError> cue_tracks_of_file(
    const Store& store, std::string_view audio_path) {
    // Virtual paths are the audio path, U+001F and "cue=N"; U+0020 is the next code point, so
    // [path + U+001F, path + U+0020) holds exactly those paths in byte order.
    const std::string low = std::string(audio_path) + '\x1f';
    const std::string high = std::string(audio_path) + ' ';
    return ops::read(
        store, kByPathCode,
        [&](sqlite::Connection& connection)
            -> Result<std::vector<std::pair<std::int64_t, std::string>>> {
            return sqlite::collect_rows(
                connection,
                "SELECT id, path FROM tracks WHERE path >= ?1 AND path < ?2 AND "
                "missing_since IS NULL",
                [](const sqlite::Statement& row) -> Result<std::pair<std::int64_t, std::string>> {
                    auto read = sqlite::columns<std::int64_t, std::string>()(row);
                    if (!read)
                        return std::unexpected(read.error());
                    return std::pair{std::get<0>(*read), std::move(std::get<1>(*read))};
                },
                low, high);
        });
}

// Several rows can share a key, so all of them are returned, lowest id first. Missing tracks are
// not filtered out, and an offline root is reported in the result and not used to drop the row,
// which leaves the choice to the caller.
std::expected<std::vector<FileKeyMatch>, StoreError> find_tracks_by_file_key(
    const Store& store, std::string_view file_key) {
    return ops::read(
        store, "DB_FIND_TRACK_BY_FILE_KEY_FAILED",
        [&](sqlite::Connection& connection) -> Result<std::vector<FileKeyMatch>> {
            // Asked once for every new file of a scan: the statement stays prepared.
            auto statement = connection.kept_statement(
                "SELECT id, path, root_offline FROM tracks WHERE file_key = ?1 ORDER BY id");
            if (!statement)
                return std::unexpected(statement.error());
            const sqlite::ResetOnExit reset(**statement);
            if (auto bound = (*statement)->bind(1, file_key); !bound)
                return std::unexpected(bound.error());
            return sqlite::collect_rows(
                **statement, [](const sqlite::Statement& row) -> Result<FileKeyMatch> {
                    auto read = sqlite::columns<std::int64_t, std::string>()(row);
                    if (!read)
                        return std::unexpected(read.error());
                    auto offline = tracks::bool_at(row, 2);
                    if (!offline)
                        return std::unexpected(offline.error());
                    // Positions 0 and 1 come from the pair read above and 2 is root_offline, in
                    // the order of the SELECT.
                    return FileKeyMatch{std::get<0>(*read), std::move(std::get<1>(*read)),
                                        *offline};
                });
        });
}

// Moves a track to a new root and path under its existing id, so rows that refer to the id still
// fit. It returns false, not an error, when the id is unknown or any row already has full_path.
// The track's own row counts too: asking to move it to the path it already has gives false and
// leaves even missing_since as it was.
std::expected<bool, StoreError> relocate_track(const Store& store, std::int64_t track_id,
                                               const TrackLocation& target,
                                               std::string_view full_path) {
    const std::int64_t now = ops::now_unix_ms();
    return ops::write_transaction(
        store, "DB_RELOCATE_TRACK_FAILED", [&](sqlite::Connection& connection) -> Result<bool> {
            // The check for a taken path is part of the update, so nothing can come between the
            // two. `dir` is worked out from ?2 because a column named in SET still reads as its
            // old value. The trim strips characters from the right until it meets a separator:
            // "/m/a/b.flac" gives "/m/a/". root_offline is set to 0 without looking at the target
            // root's own state.
            auto done = connection.run(
                "UPDATE tracks SET root_id = ?1, path = ?2, rel_path = ?3, updated_at = ?4,\n"
                " dir = rtrim(?2, replace(replace(?2, '/', ''), '\\', '')),\n"
                " missing_since = NULL, root_offline = 0\n"
                " WHERE id = ?5 AND NOT EXISTS (SELECT 1 FROM tracks WHERE path = ?2)",
                target.root_id, full_path, target.rel_path, now, track_id);
            if (!done)
                return std::unexpected(done.error());
            if (connection.changes() != 1)
                return false;
            // Has to follow the update, since the refresh reads missing_since and root_offline
            // from the row. A track that left the lists when it was marked missing can now go back
            // in, with the time of its last lookup.
            if (auto kept = lookup_lists_of(connection, track_id); !kept)
                return std::unexpected(kept.error());
            return true;
        });
}

}  // namespace zuno::store
