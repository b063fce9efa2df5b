/*
 * Holds the SQL column lists for the two track row shapes, reads list rows for given ids, and
 * moves record rows into domain tracks. The column lists name their results as the decoders expect
 * them, and they rely on table aliases that the surrounding query must supply. An id lookup
 * travels as one JSON array through a read operation to the list decoder.
 */
#include "zuno/store/track_rows.hpp"

#include <fmt/format.h>

#include "ops/operation.hpp"
#include "tracks/track_row_decode.hpp"

namespace zuno::store {

// Needs `t`, `al` and `aa` in the query's FROM clause. The inner SELECT sorts the main artists
// before their names are joined: B at position 1 and A at position 0 give "A, B", and equal
// positions fall back to the artist id. With no main artist, `group_concat` gives NULL, which
// becomes an empty text.
const std::string_view kTrackRecordColumns =
    "t.id AS id, t.path AS path, t.title AS title,\n"
    " COALESCE((\n"
    "  SELECT group_concat(name, ', ') FROM (\n"
    "   SELECT a.name AS name\n"
    "   FROM track_artists ta JOIN artists a ON a.id = ta.artist_id\n"
    "   WHERE ta.track_id = t.id AND ta.role = 'main'\n"
    "   ORDER BY ta.position, a.id\n"
    "  )\n"
    " ), '') AS artist,\n"
    " COALESCE(al.title, '') AS album,\n"
    " aa.name AS album_artist,\n"
    " t.composer AS composer, t.genre_text AS genre, t.year AS year,\n"
    " t.track_no AS track_no, t.track_total AS track_total,\n"
    " t.disc_no AS disc_no, t.disc_total AS disc_total,\n"
    " t.comment AS comment, t.duration_ms AS duration_ms,\n"
    " COALESCE(t.cover_hash, '') AS cover_hash,\n"
    " t.added_at AS added_at_ms, t.mtime_ms AS mtime_ms,\n"
    " t.size_bytes AS size_bytes, t.missing_since AS missing_since_ms,\n"
    " t.file_key AS file_key";

namespace {
// The left joins keep a track that has no album; its album then reads as empty text and its album
// artist as NULL.
const std::string kRecordSelectText = "SELECT " + std::string(kTrackRecordColumns) +
                                      " FROM tracks t\n"
                                      " LEFT JOIN albums al ON al.id = t.album_id\n"
                                      " LEFT JOIN artists aa ON aa.id = al.album_artist_id";
}  // namespace

// A view into the string above, so it must stay defined after it.
const std::string_view kTrackRecordSelect = kRecordSelectText;

// Needs `t`, `aa` and `r`. Artist and album come from texts stored on the track row, which spares
// the subquery of the record columns. A NULL codec counts as not lossless, and zero stars read the
// same as no rating.
const std::string_view kTrackListColumns =
    "t.id AS id, t.title AS title, t.artist_text AS artist, t.album_title AS album,\n"
    " aa.name AS album_artist, t.genre_text AS genre, t.year AS year, t.track_no AS track_no,\n"
    " t.track_total AS track_total, t.disc_no AS disc_no, t.duration_ms AS duration_ms,\n"
    " COALESCE(t.cover_hash, '') AS cover_hash, t.codec AS codec,\n"
    " COALESCE(t.codec IN ('flac', 'alac', 'ape', 'pcm', 'wavpack'), 0) AS lossless,\n"
    " EXISTS (SELECT 1 FROM favorites f WHERE f.entity = 'track' AND f.entity_id = t.id) AS "
    "liked,\n"
    " NULLIF(r.stars, 0) AS rating, t.added_at AS added_at_ms,\n"
    " (t.missing_since IS NOT NULL OR t.root_offline = 1) AS unavailable";

// Ids 4 and 7 give `[4,7]`; no ids give `[]`.
std::string ids_json_array(std::span<const std::int64_t> ids) {
    std::string out;
    // An estimate of six digits and a comma for each id, plus the brackets: 3 ids reserve 23.
    // Longer ids just make the string grow.
    out.reserve(ids.size() * 7 + 2);
    out += '[';
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            out += ',';
        fmt::format_to(std::back_inserter(out), "{}", ids[i]);
    }
    out += ']';
    return out;
}

// Rows come back in the order of `ids`, because `j.key` is the index in the array. An id given
// twice yields two rows and an unknown id yields none, so the result can be shorter than `ids` and
// must not be matched to it by index.
std::expected<std::vector<TrackListRow>, StoreError> track_rows_by_ids(
    const Store& store, std::span<const std::int64_t> ids) {
    if (ids.empty())
        return std::vector<TrackListRow>{};
    // The ids are bound as a single parameter, so the same text serves any number of them and is
    // built only once.
    static const std::string sql = fmt::format(
        "SELECT {} FROM json_each(?1) j JOIN tracks t ON t.id = j.value"
        " LEFT JOIN ratings r ON r.track_id = t.id"
        " LEFT JOIN albums al ON al.id = t.album_id"
        " LEFT JOIN artists aa ON aa.id = al.album_artist_id ORDER BY j.key",
        kTrackListColumns);
    const std::string array = ids_json_array(ids);
    return ops::read(store, "DB_FIND_TRACKS_FAILED",
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<TrackListRow>, sqlite::Error> {
                         auto statement = connection.prepare(sql);
                         if (!statement)
                             return std::unexpected(statement.error());
                         if (auto bound = statement->bind(1, array); !bound)
                             return std::unexpected(bound.error());
                         return tracks::collect_track_list_rows(*statement);
                     });
}

domain::Track track_from_row(TrackRecordRow row) {
    domain::Track track;
    move_row_into_track(std::move(row), track);
    return track;
}

// Texts are moved out of the row, so the caller must not read them afterwards. `missing_since` is
// written only when the row has a value; otherwise the track keeps what it held, which is why
// `track_from_row` starts from a fresh one.
void move_row_into_track(TrackRecordRow&& row, domain::Track& track) {
    track.id = row.id;
    track.path = std::move(row.path);
    track.title = std::move(row.title);
    track.artist = std::move(row.artist);
    track.album = std::move(row.album);
    track.album_artist = std::move(row.album_artist);
    track.composer = std::move(row.composer);
    track.genre = std::move(row.genre);
    track.year = row.year;
    track.track_num = row.track_no;
    track.track_total = row.track_total;
    track.disc_num = row.disc_no;
    track.disc_total = row.disc_total;
    track.comment = std::move(row.comment);
    track.duration_ms = row.duration_ms;
    track.cover_hash = std::move(row.cover_hash);
    // Becomes a date and time here, while `mtime_ms` stays a plain number.
    track.created_at = domain::UtcDateTime::from_unix_ms(row.added_at_ms);
    track.mtime_ms = row.mtime_ms;
    track.size = row.size_bytes;
    track.file_key = std::move(row.file_key);
    if (row.missing_since_ms)
        track.missing_since = domain::UtcDateTime::from_unix_ms(*row.missing_since_ms);
}

}  // namespace zuno::store
