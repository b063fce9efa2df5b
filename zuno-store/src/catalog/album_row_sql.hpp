#pragma once
// The fixed pieces of every album card statement: the nine card columns over the album `al`,
// its album artist `aa` and the joined tracks `t`, and the join of the album's present tracks.
#include <string_view>

namespace zuno::store::catalog {

inline constexpr std::string_view kAlbumRowColumns =
    "SELECT al.id AS album_id, al.title AS album, aa.name AS artist, aa.id AS artist_id,\n"
    "COALESCE(al.cover_hash, MAX(t.cover_hash), '') AS cover_hash, al.year AS year,\n"
    "COUNT(t.id) AS track_count, COALESCE(SUM(t.duration_ms), 0) AS duration_ms,\n"
    "al.folder AS folder\n";

inline constexpr std::string_view kAlbumArtistJoin =
    "JOIN artists aa ON aa.id = al.album_artist_id\n";

inline constexpr std::string_view kPresentTracksJoin =
    "JOIN tracks t ON t.album_id = al.id AND t.missing_since IS NULL AND t.root_offline = 0\n";

}  // namespace zuno::store::catalog
