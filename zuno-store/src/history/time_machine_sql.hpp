#pragma once
// The time machine's statements. Fixed texts: the period is bound, never written in.
//   ?1, ?2  the inclusive lower and exclusive upper bound of started_at (the smallest and the
//           largest i64 for an open side)
//   ?3      the length of a top list
// Every statement keeps the plays of the period whose track is available now.
#include <string_view>

namespace zuno::store::time_machine_sql {

// The plays of the period, before the availability test.
#define ZUNO_TM_IN_PERIOD "pe.started_at >= ?1 AND pe.started_at < ?2"
// The track of each row of `p`, kept when it is available now. The summary's statements fold
// the plays per track first and test each track once, which keeps the same plays as testing
// every play's track.
#define ZUNO_TM_AVAILABLE_TRACK_OF_P               \
    "CROSS JOIN tracks AS t ON t.id = p.track_id " \
    "WHERE t.missing_since IS NULL AND t.root_offline = 0"

// The tracks with a counted play in the period.
#define ZUNO_TM_COUNTED_TRACKS                                                                   \
    "SELECT p.track_id AS track_id, t.album_id AS album_id FROM (SELECT DISTINCT "               \
    "pe.track_id AS track_id FROM play_events AS pe WHERE pe.counted = 1 AND " ZUNO_TM_IN_PERIOD \
    ") AS p " ZUNO_TM_AVAILABLE_TRACK_OF_P

// Each available track's plays of the period: its counted plays and everything heard, skips
// included. The top lists sum these per artist, album and genre, which gives the same sums as
// summing the joined plays.
#define ZUNO_TM_PER_TRACK                                                                  \
    "WITH per_track AS (SELECT p.track_id AS track_id, p.counted_plays AS counted_plays, " \
    "p.heard_ms AS heard_ms FROM (SELECT pe.track_id AS track_id, "                        \
    "CAST(SUM(pe.counted) AS INTEGER) AS counted_plays, "                                  \
    "CAST(SUM(pe.played_ms) AS INTEGER) AS heard_ms FROM play_events AS pe "               \
    "WHERE " ZUNO_TM_IN_PERIOD " GROUP BY pe.track_id) AS p " ZUNO_TM_AVAILABLE_TRACK_OF_P ") "

// The discovery set: the available tracks with a counted play in the period and none before
// it (the earlier plays are looked up without the availability join), with the first counted
// start in the period.
#define ZUNO_TM_DISCOVERIES                                                                  \
    "SELECT p.track_id AS track_id, p.first_played_at AS first_played_at FROM (SELECT "      \
    "pe.track_id AS track_id, MIN(pe.started_at) AS first_played_at FROM play_events AS pe " \
    "WHERE pe.counted = 1 AND " ZUNO_TM_IN_PERIOD                                            \
    " GROUP BY pe.track_id) AS p " ZUNO_TM_AVAILABLE_TRACK_OF_P                              \
    " AND NOT EXISTS (SELECT 1 FROM play_events AS earlier "                                 \
    "WHERE earlier.track_id = p.track_id AND earlier.counted = 1 AND earlier.started_at < ?1)"

inline constexpr std::string_view kPeriodPlays =
    "SELECT pe.started_at AS started_at, pe.played_ms AS played_ms, pe.counted AS counted "
    "FROM play_events AS pe INDEXED BY idx_play_events_started "
    "CROSS JOIN tracks AS t ON t.id = pe.track_id "
    "WHERE pe.started_at >= ?1 AND pe.started_at < ?2 "
    "AND t.missing_since IS NULL AND t.root_offline = 0 "
    "ORDER BY pe.started_at";

inline constexpr std::string_view kUniqueTracksAndAlbums =
    "SELECT COUNT(*) AS unique_tracks, COUNT(DISTINCT album_id) AS unique_albums "
    "FROM (" ZUNO_TM_COUNTED_TRACKS ")";

inline constexpr std::string_view kUniqueArtists =
    "SELECT COUNT(DISTINCT ta.artist_id) AS unique_artists FROM (" ZUNO_TM_COUNTED_TRACKS
    ") AS played JOIN track_artists AS ta ON ta.track_id = played.track_id AND ta.role = 'main'";

inline constexpr std::string_view kTopTracks = ZUNO_TM_PER_TRACK
    "SELECT track_id, counted_plays AS plays, heard_ms AS listen_ms FROM per_track "
    "WHERE counted_plays > 0 ORDER BY counted_plays DESC, heard_ms DESC, track_id ASC LIMIT ?3";

inline constexpr std::string_view kTopArtists = ZUNO_TM_PER_TRACK
    "SELECT a.id AS artist_id, a.name AS name, CAST(SUM(pt.counted_plays) AS INTEGER) AS plays, "
    "CAST(SUM(pt.heard_ms) AS INTEGER) AS listen_ms FROM per_track AS pt "
    "JOIN track_artists AS ta ON ta.track_id = pt.track_id AND ta.role = 'main' "
    "JOIN artists AS a ON a.id = ta.artist_id GROUP BY a.id HAVING SUM(pt.counted_plays) > 0 "
    "ORDER BY plays DESC, listen_ms DESC, a.name ASC, a.id ASC LIMIT ?3";

inline constexpr std::string_view kTopAlbums = ZUNO_TM_PER_TRACK
    "SELECT al.id AS album_id, al.title AS title, aa.name AS album_artist, "
    "COALESCE(al.cover_hash, MAX(t.cover_hash), '') AS cover_hash, "
    "CAST(SUM(pt.counted_plays) AS INTEGER) AS plays, "
    "CAST(SUM(pt.heard_ms) AS INTEGER) AS listen_ms FROM per_track AS pt "
    "JOIN tracks AS t ON t.id = pt.track_id JOIN albums AS al ON al.id = t.album_id "
    "JOIN artists AS aa ON aa.id = al.album_artist_id GROUP BY al.id "
    "HAVING SUM(pt.counted_plays) > 0 "
    "ORDER BY plays DESC, listen_ms DESC, al.title ASC, al.id ASC LIMIT ?3";

inline constexpr std::string_view kTopGenres = ZUNO_TM_PER_TRACK
    "SELECT g.id AS genre_id, g.name AS name, CAST(SUM(pt.counted_plays) AS INTEGER) AS plays, "
    "CAST(SUM(pt.heard_ms) AS INTEGER) AS listen_ms FROM per_track AS pt "
    "JOIN track_genres AS tg ON tg.track_id = pt.track_id JOIN genres AS g ON g.id = tg.genre_id "
    "GROUP BY g.id HAVING SUM(pt.counted_plays) > 0 "
    "ORDER BY plays DESC, listen_ms DESC, g.name ASC, g.id ASC LIMIT ?3";

inline constexpr std::string_view kDiscoveredCount =
    "SELECT COUNT(*) AS discovered FROM (" ZUNO_TM_DISCOVERIES ")";

inline constexpr std::string_view kLatestDiscoveries =
    "SELECT track_id, first_played_at FROM (" ZUNO_TM_DISCOVERIES
    ") ORDER BY first_played_at DESC, track_id ASC LIMIT ?3";

#undef ZUNO_TM_IN_PERIOD
#undef ZUNO_TM_AVAILABLE_TRACK_OF_P
#undef ZUNO_TM_COUNTED_TRACKS
#undef ZUNO_TM_PER_TRACK
#undef ZUNO_TM_DISCOVERIES

}  // namespace zuno::store::time_machine_sql
