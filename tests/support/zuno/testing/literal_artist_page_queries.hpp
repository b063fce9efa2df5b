#pragma once
// The statements of an artist's page as first written, each a plain statement over the whole
// catalogue with the artist as ?1: the reference that the store's faster forms are compared
// with row for row, and timed against.
#include <string>

#include "zuno/store/track_rows.hpp"

namespace zuno::testing::literal_artist_page {

// The ids of the artist's songs: main and feat credits, and the tracks of its albums.
inline const std::string kTrackIds =
    "SELECT track_id FROM track_artists WHERE artist_id = ?1 AND role IN ('main', 'feat')\n"
    "UNION\n"
    "SELECT t.id FROM tracks t JOIN albums al ON al.id = t.album_id WHERE al.album_artist_id = "
    "?1";

// The artist's row over its present songs, the links restricted to the artist.
inline const std::string kRow =
    "WITH links AS (\n"
    "SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat') AND "
    "artist_id = ?1\n"
    "UNION\n"
    "SELECT al.album_artist_id, t.id FROM tracks t\n"
    "JOIN albums al ON al.id = t.album_id WHERE al.album_artist_id = ?1\n"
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

// The like, and the plays of every song of the artist (present or not).
inline const std::string kLikeAndPlays =
    "SELECT EXISTS (SELECT 1 FROM favorites WHERE entity = 'artist' AND entity_id = ?1) AS "
    "liked,\n"
    "CAST(COALESCE((SELECT SUM(s.play_count) FROM track_play_stats s WHERE s.track_id IN (\n" +
    kTrackIds +
    "\n"
    ")), 0) AS INTEGER) AS play_count";

// The most played present songs, ?2 of them, as track list rows with their plays.
inline std::string top_tracks() {
    return "SELECT " + std::string(store::kTrackListColumns) +
           ", s.play_count AS plays FROM track_play_stats s\n"
           "JOIN tracks t ON t.id = s.track_id\n"
           "LEFT JOIN ratings r ON r.track_id = t.id\n"
           "LEFT JOIN albums al ON al.id = t.album_id\n"
           "LEFT JOIN artists aa ON aa.id = al.album_artist_id\n"
           "WHERE s.play_count > 0 AND t.missing_since IS NULL AND t.root_offline = 0\n"
           "AND t.id IN (\n" +
           kTrackIds +
           "\n)\n"
           "ORDER BY s.play_count DESC, COALESCE(s.last_played_at, 0) DESC, t.id\n"
           "LIMIT ?2";
}

// The album cards of the artist's own albums with a present song, in the catalogue's album order.
inline std::string albums() {
    return "SELECT al.id AS album_id, al.title AS album, aa.name AS artist, aa.id AS artist_id,\n"
           "COALESCE(al.cover_hash, MAX(t.cover_hash), '') AS cover_hash, al.year AS year,\n"
           "COUNT(t.id) AS track_count, COALESCE(SUM(t.duration_ms), 0) AS duration_ms,\n"
           "al.folder AS folder\n"
           "FROM albums al JOIN artists aa ON aa.id = al.album_artist_id\n"
           "JOIN tracks t ON t.album_id = al.id AND t.missing_since IS NULL AND t.root_offline = "
           "0\n"
           "WHERE al.album_artist_id = ?1\n"
           "GROUP BY al.id\n"
           "ORDER BY COALESCE(aa.sort_name, aa.name) COLLATE NOCASE, COALESCE(al.year, 0),\n"
           "COALESCE(al.sort_title, al.title) COLLATE NOCASE, al.id";
}

// The albums of other album artists with a present song crediting the artist, each card over
// those songs only, in the catalogue's album order.
inline const std::string kAppearsOn =
    "SELECT al.id AS album_id, al.title AS album, aa.name AS artist, aa.id AS artist_id,\n"
    "COALESCE(al.cover_hash, MAX(t.cover_hash), '') AS cover_hash, al.year AS year,\n"
    "COUNT(t.id) AS track_count, COALESCE(SUM(t.duration_ms), 0) AS duration_ms,\n"
    "al.folder AS folder\n"
    "FROM albums al JOIN artists aa ON aa.id = al.album_artist_id\n"
    "JOIN tracks t ON t.album_id = al.id AND t.missing_since IS NULL AND t.root_offline = 0\n"
    "AND EXISTS (SELECT 1 FROM track_artists ta WHERE ta.track_id = t.id AND ta.artist_id = "
    "?1 AND ta.role IN ('main', 'feat'))\n"
    "WHERE al.album_artist_id <> ?1\n"
    "GROUP BY al.id\n"
    "ORDER BY COALESCE(aa.sort_name, aa.name) COLLATE NOCASE, COALESCE(al.year, 0),\n"
    "COALESCE(al.sort_title, al.title) COLLATE NOCASE, al.id";

// The present songs in album order, ?2 of them.
inline const std::string kOrderedTrackIds =
    "SELECT t.id FROM tracks t LEFT JOIN albums al ON al.id = t.album_id\n"
    "WHERE t.missing_since IS NULL AND t.root_offline = 0 AND t.id IN (\n" +
    kTrackIds +
    "\n)\n"
    "ORDER BY al.id IS NULL, COALESCE(al.year, 9999),\n"
    "COALESCE(al.sort_title, al.title) COLLATE NOCASE, al.id, COALESCE(t.disc_no, 1),\n"
    "COALESCE(t.track_no, 0), t.title COLLATE NOCASE, t.id\n"
    "LIMIT ?2";

// The artist detail's songs by name: every present track, each tested for a main credit of an
// artist of that name, in year, album, disc, track number and title order.
inline std::string tracks_by_name_ordered() {
    return std::string(zuno::store::kTrackRecordSelect) +
           "\nWHERE t.missing_since IS NULL AND t.root_offline = 0 AND EXISTS (\n"
           " SELECT 1 FROM track_artists ta JOIN artists ar ON ar.id = ta.artist_id\n"
           " WHERE ta.track_id = t.id AND ta.role = 'main' AND ar.name = ?1 COLLATE NOCASE)\n"
           "ORDER BY year, album, disc_no, track_no, title";
}

}  // namespace zuno::testing::literal_artist_page
