#pragma once
// The fixed pieces the artist statements are assembled from.
#include <string>
#include <string_view>

namespace zuno::store::artists {

// The artist's photo when it may be shown (a photo, and the artist's information not hidden),
// else null; it needs `artists` as `a`.
inline constexpr std::string_view kArtistPictureExpr =
    "(SELECT p.photo_hash FROM artist_profile p\n"
    "WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL\n"
    "AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id))";

// The ids of the songs of artist ?1: main and feat credits, and the tracks of its albums.
inline constexpr std::string_view kArtistTrackIdsQuery =
    "SELECT track_id FROM track_artists WHERE artist_id = ?1 AND role IN ('main', 'feat')\n"
    "UNION\n"
    "SELECT t.id FROM tracks t JOIN albums al ON al.id = t.album_id WHERE al.album_artist_id = "
    "?1";

// The catalogue's album order: album artist, year (undated first), title, id.
inline constexpr std::string_view kAlbumCatalogOrder =
    "ORDER BY COALESCE(aa.sort_name, aa.name) COLLATE NOCASE, COALESCE(al.year, 0),\n"
    "COALESCE(al.sort_title, al.title) COLLATE NOCASE, al.id";

// The select list and FROM of an artist row over the joined present tracks `t` and their
// albums `al`, the picture expression inserted.
std::string artist_row_select();

}  // namespace zuno::store::artists
