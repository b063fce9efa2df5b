// The artists screen: one statement text per sort, direction and liked flag, made of fixed
// pieces only; every value the user gives is bound (?1 name pattern, ?2 limit, ?3 offset,
// ?4 genre, ?5 and ?6 years), the same six values to the page and to the count.
#include "artists/artist_row_decode.hpp"
#include "artists/artist_sql.hpp"
#include "catalog/screen_list_page.hpp"
#include "index/current_snapshot.hpp"
#include "index/snapshot_pages.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store {
namespace artists {

// The text breaks off after FROM artists a, so the caller must append joins that supply `t` and
// `al` and then group by a.id. SUM(t.duration_ms) is not DISTINCT, unlike the counts: the joins
// must give each artist a track once, or its length is added twice.
std::string artist_row_select() {
    std::string sql =
        "SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,\n"
        "COALESCE(";
    sql += kArtistPictureExpr;
    // MAX(t.cover_hash) stands in when the picture is null, and the empty text when there is no
    // cover either. IS NOT also holds for a track without an album, but al.id is then null and
    // COUNT passes over it.
    sql +=
        ", MAX(t.cover_hash), '') AS cover_hash,\n"
        "COUNT(DISTINCT t.id) AS track_count,\n"
        "COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,\n"
        "COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS "
        "appears_on_count,\n"
        "COALESCE(SUM(t.duration_ms), 0) AS duration_ms\n"
        "FROM artists a\n";
    return sql;
}

}  // namespace artists

namespace {

// UNION drops repeated pairs, so an artist credited on a track of its own album gets one link to
// it. The inner joins leave out artists with no present track passing the filters.
std::string artists_base_sql(bool liked) {
    std::string sql =
        "WITH links AS (\n"
        "SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')\n"
        "UNION\n"
        "SELECT al.album_artist_id, t.id FROM tracks t\n"
        "JOIN albums al ON al.id = t.album_id\n"
        ")\n";
    sql += artists::artist_row_select();
    if (liked)
        sql += "JOIN favorites f ON f.entity = 'artist' AND f.entity_id = a.id\n";
    // The genre is tested with EXISTS instead of a join, which could repeat a track and inflate
    // the duration sum. A null ?4, ?5 or ?6 switches its filter off; a track without a year fails
    // any year bound that is set.
    sql +=
        "JOIN links l ON l.artist_id = a.id\n"
        "JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 "
        "AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = "
        "tg.genre_id\n"
        "WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))\n"
        "AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)\n"
        "LEFT JOIN albums al ON al.id = t.album_id\n"
        "WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\\')\n"
        "GROUP BY a.id";
    return sql;
}

// Sorting by LikedAt needs `f`, which is joined for liked lists alone; with liked false it falls
// through to the name order. The id takes the same direction as the main key, so ties are settled
// and pages do not shift between reads of unchanged data.
std::string artists_order_clause(domain::ArtistSortDto sort, domain::SortDirDto dir, bool liked) {
    const std::string word = dir == domain::SortDirDto::Asc ? "ASC" : "DESC";
    switch (sort) {
        case domain::ArtistSortDto::Tracks:
            return "ORDER BY track_count " + word + ", a.id " + word;
        case domain::ArtistSortDto::LikedAt:
            if (liked)
                return "ORDER BY f.created_at " + word + ", a.id " + word;
            break;
        case domain::ArtistSortDto::Name:
            break;
    }
    return "ORDER BY COALESCE(a.sort_name, a.name) COLLATE NOCASE " + word + ", a.id " + word;
}

}  // namespace

std::string artists_page_sql(domain::ArtistSortDto sort, domain::SortDirDto dir, bool liked) {
    return artists_base_sql(liked) + " " + artists_order_clause(sort, dir, liked) +
           " LIMIT ?2 OFFSET ?3";
}

// Counting the grouped rows from outside gives the number of artists. The text names no ?2 or ?3,
// yet ?6 makes SQLite number six parameters, so the page's values bind here too.
std::string artists_count_sql(bool liked) {
    return "SELECT COUNT(*) FROM (" + artists_base_sql(liked) + ")";
}

std::expected<ArtistListPage, StoreError> list_artists(const Store& store,
                                                       const ArtistQuery& query) {
    // The in-memory snapshot answers first; without one, or when it gives no page for this query,
    // the SQL below does.
    if (const auto snapshot = index::current_snapshot(store))
        if (auto page = index::artists_page_from(*snapshot, query))
            return std::move(*page);
    return catalog::read_screen_list_page<ArtistRow>(
        store, "DB_LIST_ARTISTS_FAILED", query,
        artists_page_sql(query.sort, query.dir, query.liked), artists_count_sql(query.liked),
        "no artist count", &artists::collect_artist_rows);
}

}  // namespace zuno::store
