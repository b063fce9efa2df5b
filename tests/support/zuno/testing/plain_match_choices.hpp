// The artist id and album release choices as they were first written, each starting from every
// accepted track match of the library: the reference the store's statements are proven against,
// and timed beside them in the benchmarks.
#pragma once

#include <string_view>

namespace zuno::testing {

constexpr std::string_view kPlainArtistMbidSql =
    "SELECT mbid FROM (\n"
    "SELECT a.mb_artist_id AS mbid, 1 AS pri, 1 AS n\n"
    "FROM artists a\n"
    "WHERE a.id = ?1 AND a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> ''\n"
    "UNION ALL\n"
    "SELECT m.artist_mbid, 2, COUNT(*)\n"
    "FROM online_matches m\n"
    "JOIN tracks t ON t.id = m.local_id\n"
    "JOIN track_artists ta ON ta.track_id = t.id AND ta.artist_id = ?1\n"
    "AND ta.role = 'main' AND ta.position = 0\n"
    "WHERE m.entity = 'track' AND m.status IN ('auto', 'confirmed')\n"
    "AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> ''\n"
    "GROUP BY m.artist_mbid\n"
    ") ORDER BY pri DESC, n DESC, mbid LIMIT 1";

constexpr std::string_view kPlainReleaseSql =
    "SELECT mbid FROM ("
    " SELECT t.mb_release_id AS mbid, 2 AS pri, COUNT(*) AS n FROM tracks t"
    "  WHERE t.album_id = ?1 AND t.mb_release_id IS NOT NULL AND t.mb_release_id <> ''"
    "  GROUP BY t.mb_release_id"
    " UNION ALL"
    " SELECT m.release_mbid, 1, COUNT(*) FROM online_matches m"
    "  JOIN tracks t ON t.id = m.local_id"
    "  WHERE m.entity = 'track' AND m.status IN ('auto', 'confirmed')"
    "   AND t.album_id = ?1 AND m.release_mbid IS NOT NULL"
    "  GROUP BY m.release_mbid"
    ") ORDER BY pri DESC, n DESC, mbid LIMIT 1";

}  // namespace zuno::testing
