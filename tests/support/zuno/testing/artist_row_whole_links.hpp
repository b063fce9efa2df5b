#pragma once
// The artist row's statement with the song links of the whole library, as first written: the
// reference that the store's restricted statement is compared with and timed against.
#include <string>

namespace zuno::testing {

// The artist row's statement as the catalogue first wrote it: the links of every artist.
inline const std::string kArtistRowWholeLibraryLinks =
    "WITH links AS (\n"
    "SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')\n"
    "UNION\n"
    "SELECT al.album_artist_id, t.id FROM tracks t\n"
    "JOIN albums al ON al.id = t.album_id\n"
    ")\n"
    "SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,\n"
    "COALESCE((SELECT p.photo_hash FROM artist_profile p\n"
    "WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL\n"
    "AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), "
    "MAX(t.cover_hash), '') AS cover_hash,\n"
    "COUNT(DISTINCT t.id) AS track_count,\n"
    "COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,\n"
    "COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS "
    "appears_on_count,\n"
    "COALESCE(SUM(t.duration_ms), 0) AS duration_ms\n"
    "FROM artists a\n"
    "JOIN links l ON l.artist_id = a.id\n"
    "JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0\n"
    "LEFT JOIN albums al ON al.id = t.album_id\n"
    "WHERE a.id = ?1\n"
    "GROUP BY a.id";

}  // namespace zuno::testing
