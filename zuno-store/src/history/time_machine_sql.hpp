#pragma once
// The time machine's statements. Fixed texts: the period is bound, never written in.
// Every statement keeps the plays of the period whose track is available now.
#include <string_view>

namespace zuno::store::time_machine_sql {

// Every play of the period, ?1 the inclusive lower and ?2 the exclusive upper bound of
// started_at (the smallest and the largest i64 for an open side), with its track. The tracks'
// availability is tested once per track afterwards, not once per play.
inline constexpr std::string_view kPeriodPlays =
    "SELECT pe.started_at AS started_at, pe.played_ms AS played_ms, pe.counted AS counted, "
    "pe.track_id AS track_id FROM play_events AS pe INDEXED BY idx_play_events_started "
    "WHERE pe.started_at >= ?1 AND pe.started_at < ?2 ORDER BY pe.started_at";

// Of the tracks whose ids ?1 lists (a JSON array), those available now (not missing, not on an
// offline root), with their album and cover: a track it leaves out is unavailable or gone.
inline constexpr std::string_view kAvailablePeriodTracks =
    "SELECT t.id AS track_id, t.album_id AS album_id, t.cover_hash AS cover_hash "
    "FROM json_each(?1) AS j CROSS JOIN tracks AS t ON t.id = j.value "
    "WHERE t.missing_since IS NULL AND t.root_offline = 0";

// The available tracks' plays folded per track, a table of the reading connection's own that
// the statements below read: the plays are walked once, for the days and the folds alike, and a
// long period's plays are not grouped again for each list. Made inside the period's read
// transaction, so the rollback that ends it drops the table again.
inline constexpr std::string_view kDropPeriodTracks = "DROP TABLE IF EXISTS temp.tm_period_tracks";
inline constexpr std::string_view kCreatePeriodTracks =
    "CREATE TEMP TABLE tm_period_tracks (track_id INTEGER PRIMARY KEY, album_id INTEGER, "
    "cover_hash TEXT, counted_plays INTEGER NOT NULL, heard_ms INTEGER NOT NULL, "
    "first_counted_at INTEGER)";
// One track's fold: its album and cover, its counted plays, everything heard (skips included),
// its first counted start (NULL without one). The top lists sum these per artist, album and
// genre, which gives the same sums as summing the joined plays.
inline constexpr std::string_view kInsertPeriodTrack =
    "INSERT INTO temp.tm_period_tracks (track_id, album_id, cover_hash, counted_plays, heard_ms, "
    "first_counted_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// The statements over the folded table bind only ?1, the length of a top list, except the
// discoveries, which bind the period's lower bound as ?1 and the length as ?2. The folded table
// has no statistics, so the joins keep it outermost by CROSS JOIN: a week's few hundred tracks
// are looked up in the link tables, not the whole link tables walked.
inline constexpr std::string_view kUniqueArtists =
    "SELECT COUNT(DISTINCT ta.artist_id) AS unique_artists FROM temp.tm_period_tracks AS pt "
    "CROSS JOIN track_artists AS ta ON ta.track_id = pt.track_id AND ta.role = 'main' "
    "WHERE pt.counted_plays > 0";

inline constexpr std::string_view kTopTracks =
    "SELECT track_id, counted_plays AS plays, heard_ms AS listen_ms FROM temp.tm_period_tracks "
    "WHERE counted_plays > 0 ORDER BY counted_plays DESC, heard_ms DESC, track_id ASC LIMIT ?1";

inline constexpr std::string_view kTopArtists =
    "SELECT a.id AS artist_id, a.name AS name, CAST(SUM(pt.counted_plays) AS INTEGER) AS plays, "
    "CAST(SUM(pt.heard_ms) AS INTEGER) AS listen_ms FROM temp.tm_period_tracks AS pt "
    "CROSS JOIN track_artists AS ta ON ta.track_id = pt.track_id AND ta.role = 'main' "
    "JOIN artists AS a ON a.id = ta.artist_id GROUP BY a.id HAVING SUM(pt.counted_plays) > 0 "
    "ORDER BY plays DESC, listen_ms DESC, a.name ASC, a.id ASC LIMIT ?1";

inline constexpr std::string_view kTopAlbums =
    "SELECT al.id AS album_id, al.title AS title, aa.name AS album_artist, "
    "COALESCE(al.cover_hash, MAX(pt.cover_hash), '') AS cover_hash, "
    "CAST(SUM(pt.counted_plays) AS INTEGER) AS plays, "
    "CAST(SUM(pt.heard_ms) AS INTEGER) AS listen_ms FROM temp.tm_period_tracks AS pt "
    "CROSS JOIN albums AS al ON al.id = pt.album_id "
    "JOIN artists AS aa ON aa.id = al.album_artist_id GROUP BY al.id "
    "HAVING SUM(pt.counted_plays) > 0 "
    "ORDER BY plays DESC, listen_ms DESC, al.title ASC, al.id ASC LIMIT ?1";

inline constexpr std::string_view kTopGenres =
    "SELECT g.id AS genre_id, g.name AS name, CAST(SUM(pt.counted_plays) AS INTEGER) AS plays, "
    "CAST(SUM(pt.heard_ms) AS INTEGER) AS listen_ms FROM temp.tm_period_tracks AS pt "
    "CROSS JOIN track_genres AS tg ON tg.track_id = pt.track_id JOIN genres AS g ON g.id = "
    "tg.genre_id "
    "GROUP BY g.id HAVING SUM(pt.counted_plays) > 0 "
    "ORDER BY plays DESC, listen_ms DESC, g.name ASC, g.id ASC LIMIT ?1";

// The discoveries: the folded tracks with a counted play in the period and none before it (the
// earlier plays are looked up without the availability join), latest first, each row with the
// count of all of them, taken before the list's length cuts it.
inline constexpr std::string_view kDiscoveries =
    "SELECT track_id, first_counted_at AS first_played_at, COUNT(*) OVER () AS discovered "
    "FROM temp.tm_period_tracks AS pt WHERE pt.first_counted_at IS NOT NULL "
    "AND NOT EXISTS (SELECT 1 FROM play_events AS earlier WHERE earlier.track_id = pt.track_id "
    "AND earlier.counted = 1 AND earlier.started_at < ?1) "
    "ORDER BY first_played_at DESC, track_id ASC LIMIT ?2";

}  // namespace zuno::store::time_machine_sql
