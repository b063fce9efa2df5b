#pragma once
// The playlist query: the live rows of `playlists` with the counts of their stored items, in
// sidebar order. One text with three insertion points, each filled only from a fixed text of this
// file: the index the items are walked by, the items condition inside the aggregate (so that one
// playlist's lookup counts that playlist's items alone) and the playlist condition after the live
// filter. One playlist's row is read with it; the sidebar's list sums the same counts from narrow
// reads (`list_playlist_rows`), and the form over every playlist is what that list is checked
// against.
#include <string>
#include <string_view>

namespace zuno::store::playlists {

enum class PlaylistRowsScope {
    All,  // every live playlist: both points empty
    One,  // the playlist bound to ?1
};

inline constexpr std::string_view kPlaylistRowsHead =
    "SELECT p.id AS id, p.name AS name, p.description AS description, "
    "p.kind = 'smart' AS smart, p.rules_json AS rules_json, p.sort_json AS sort_json, "
    "p.folder_id AS folder_id, p.pinned AS pinned, COALESCE(s.n, 0) AS track_count, "
    "COALESCE(s.gone, 0) AS unavailable_count, COALESCE(s.dur, 0) AS duration_ms, "
    "p.created_at AS created_at, p.updated_at AS updated_at "
    "FROM playlists p LEFT JOIN ( SELECT i.playlist_id AS playlist_id, COUNT(*) AS n, "
    "SUM(t.missing_since IS NOT NULL OR t.root_offline = 1) AS gone, "
    "SUM(t.duration_ms) AS dur FROM playlist_items i";
// Every playlist's items are walked in track order, so that the track rows are read in their own
// order; one playlist's items through its own index.
inline constexpr std::string_view kAllPlaylistsItems = " INDEXED BY idx_playlist_items_track";
inline constexpr std::string_view kItemTracks = " JOIN tracks t ON t.id = i.track_id";
inline constexpr std::string_view kPlaylistRowsMiddle =
    " GROUP BY i.playlist_id ) s ON s.playlist_id = p.id WHERE p.deleted_at IS NULL";
inline constexpr std::string_view kPlaylistRowsTail = " ORDER BY p.position, p.id";

inline constexpr std::string_view kOnePlaylistItems = " WHERE i.playlist_id = ?1";
inline constexpr std::string_view kOnePlaylistRow = " AND p.id = ?1";

inline std::string playlist_rows_sql(PlaylistRowsScope scope) {
    const bool one = scope == PlaylistRowsScope::One;
    std::string sql(kPlaylistRowsHead);
    sql += one ? std::string_view() : kAllPlaylistsItems;
    sql += kItemTracks;
    sql += one ? kOnePlaylistItems : std::string_view();
    sql += kPlaylistRowsMiddle;
    sql += one ? kOnePlaylistRow : std::string_view();
    sql += kPlaylistRowsTail;
    return sql;
}

}  // namespace zuno::store::playlists
