// The albums screen: one row and one count statement per sort, direction and liked flag, made
// of fixed pieces only; every value the user gives is bound (?1 text pattern, ?2 limit,
// ?3 offset, ?4 genre, ?5 and ?6 years), the same six values to both statements.
#include "artists/artist_row_decode.hpp"
#include "catalog/album_row_sql.hpp"
#include "catalog/screen_list_page.hpp"
#include "index/current_snapshot.hpp"
#include "index/snapshot_pages.hpp"
#include "zuno/store/album_store.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kAlbumTextCondition =
    "(?1 IS NULL OR al.title LIKE ?1 ESCAPE '\\' OR aa.name LIKE ?1 ESCAPE '\\')\n";

// A present track of the album that carries the genre and lies within the years, all at once.
constexpr std::string_view kAlbumTrackCondition =
    "EXISTS (SELECT 1 FROM tracks ft WHERE ft.album_id = al.id\n"
    "AND ft.missing_since IS NULL AND ft.root_offline = 0\n"
    "AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = "
    "tg.genre_id\n"
    "WHERE tg.track_id = ft.id AND g.name = ?4 COLLATE NOCASE))\n"
    "AND (?5 IS NULL OR ft.year >= ?5) AND (?6 IS NULL OR ft.year <= ?6))\n";

constexpr std::string_view kAlbumTitleKey = "COALESCE(al.sort_title, al.title) COLLATE NOCASE";

std::string album_order_clause(domain::AlbumSortDto sort, domain::SortDirDto dir, bool liked) {
    const std::string word = dir == domain::SortDirDto::Asc ? " ASC" : " DESC";
    const std::string title = std::string(kAlbumTitleKey);
    const std::string id = "al.id" + word;
    switch (sort) {
        case domain::AlbumSortDto::Title:
            return "ORDER BY " + title + word + ", " + id;
        case domain::AlbumSortDto::Year:
            return "ORDER BY COALESCE(al.year, 0)" + word + ", " + title + word + ", " + id;
        case domain::AlbumSortDto::Added:
            return "ORDER BY MAX(t.added_at)" + word + ", " + id;
        case domain::AlbumSortDto::Plays:
            // Equal totals always go by title A to Z, then by the id in the direction asked.
            return "ORDER BY (SELECT COALESCE(SUM(pe.counted), 0) FROM play_events pe\n"
                   "JOIN tracks pt ON pt.id = pe.track_id WHERE pt.album_id = al.id)" +
                   word + ", " + title + " ASC, " + id;
        case domain::AlbumSortDto::LikedAt:
            if (liked)
                return "ORDER BY f.created_at" + word + ", " + id;
            break;
        case domain::AlbumSortDto::Artist:
            break;
    }
    return "ORDER BY COALESCE(aa.sort_name, aa.name) COLLATE NOCASE" + word +
           ", COALESCE(al.year, 0)" + word + ", " + title + word + ", " + id;
}

}  // namespace

std::string albums_page_sql(domain::AlbumSortDto sort, domain::SortDirDto dir, bool liked) {
    std::string sql(catalog::kAlbumRowColumns);
    sql += "FROM albums al\n";
    sql += catalog::kAlbumArtistJoin;
    if (liked)
        sql += "JOIN favorites f ON f.entity = 'album' AND f.entity_id = al.id\n";
    sql += catalog::kPresentTracksJoin;
    sql += "WHERE ";
    sql += kAlbumTextCondition;
    sql += "AND ";
    sql += kAlbumTrackCondition;
    sql += "GROUP BY al.id\n";
    sql += album_order_clause(sort, dir, liked);
    sql += "\nLIMIT ?2 OFFSET ?3";
    return sql;
}

std::string albums_count_sql(bool liked) {
    std::string sql = "SELECT COUNT(*) FROM albums al\n";
    sql += catalog::kAlbumArtistJoin;
    sql += "WHERE ";
    sql += kAlbumTextCondition;
    if (liked)
        sql +=
            "AND EXISTS (SELECT 1 FROM favorites f WHERE f.entity = 'album' AND f.entity_id = "
            "al.id)\n";
    sql += "AND ";
    sql += kAlbumTrackCondition;
    return sql;
}

std::expected<AlbumListPage, StoreError> list_albums(const Store& store, const AlbumQuery& query) {
    if (const auto cards = index::current_album_cards(store))
        if (auto page = index::album_cards_page(*cards, query))
            return std::move(*page);
    return catalog::read_screen_list_page<AlbumRow>(
        store, "DB_LIST_ALBUMS_FAILED", query, albums_page_sql(query.sort, query.dir, query.liked),
        albums_count_sql(query.liked), "no album count", &artists::collect_album_rows);
}

}  // namespace zuno::store
