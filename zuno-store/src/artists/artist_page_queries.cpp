// The six reads of one artist's page, each a statement of its own (on the reader pool when read
// alone, or on the connection the whole page reads on: artist_page_reads.hpp). The row's
// song links are restricted to the artist in both branches: the outer `a.id = ?1` keeps only
// that artist's pairs anyway, so the row is the same without building the links of the whole
// library. Where the planner would walk every present song of the library and probe the
// artist's songs, CROSS JOIN makes it start from the artist's songs (the rows that meet, and so
// the answers, are the same).
#include <algorithm>

#include <fmt/format.h>

#include "artists/artist_page_reads.hpp"
#include "artists/artist_row_decode.hpp"
#include "artists/artist_sql.hpp"
#include "catalog/album_row_sql.hpp"
#include "index/current_snapshot.hpp"
#include "index/snapshot_pages.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store {
namespace {

const std::string& album_row_columns() {
    static const std::string text = std::string(catalog::kAlbumRowColumns) + "FROM albums al " +
                                    std::string(catalog::kAlbumArtistJoin);
    return text;
}

std::expected<std::vector<AlbumRow>, sqlite::Error> read_album_rows(sqlite::Connection& connection,
                                                                    const std::string& sql,
                                                                    std::int64_t artist_id) {
    return sqlite::with_statement(
        connection, sql,
        [](sqlite::Statement& statement) { return artists::collect_album_rows(statement); },
        artist_id);
}

}  // namespace

namespace artists {

std::expected<std::optional<ArtistRow>, sqlite::Error> read_artist_row(
    sqlite::Connection& connection, std::int64_t artist_id) {
    static const std::string sql = artist_row_by_id_sql();
    return sqlite::optional_row(connection, sql, &artist_row_from_db, artist_id);
}

std::expected<ArtistLikeAndPlays, sqlite::Error> read_like_and_plays(sqlite::Connection& connection,
                                                                     std::int64_t artist_id) {
    static const std::string sql = fmt::format(
        "SELECT EXISTS (SELECT 1 FROM favorites WHERE entity = 'artist' AND entity_id = ?1) AS "
        "liked,\n"
        "CAST(COALESCE((SELECT SUM(s.play_count) FROM track_play_stats s WHERE s.track_id IN (\n"
        "{}\n"
        ")), 0) AS INTEGER) AS play_count",
        kArtistTrackIdsQuery);
    auto values = sqlite::one_row(connection, sql, "no like and plays row",
                                  sqlite::columns<std::int64_t, std::int64_t>(), artist_id);
    if (!values)
        return std::unexpected(values.error());
    return ArtistLikeAndPlays{std::get<0>(*values) != 0, std::get<1>(*values)};
}

std::expected<std::vector<ArtistTopTrackRow>, sqlite::Error> read_top_tracks(
    sqlite::Connection& connection, std::int64_t artist_id, std::int64_t limit) {
    // The top songs are chosen first and only they read their list columns: computing the
    // columns of every played song of the artist before the cut cost most of the read. The
    // order ends on the id, so the chosen rows and their order are the same.
    static const std::string sql = fmt::format(
        "SELECT {}, s.play_count AS plays FROM (\n"
        "SELECT s.track_id AS id FROM track_play_stats s\n"
        "JOIN tracks t ON t.id = s.track_id\n"
        "WHERE s.play_count > 0 AND t.missing_since IS NULL AND t.root_offline = 0\n"
        "AND t.id IN (\n{}\n)\n"
        "ORDER BY s.play_count DESC, COALESCE(s.last_played_at, 0) DESC, t.id\n"
        "LIMIT ?2) top\n"
        "CROSS JOIN track_play_stats s ON s.track_id = top.id\n"
        "JOIN tracks t ON t.id = top.id\n"
        "LEFT JOIN ratings r ON r.track_id = t.id\n"
        "LEFT JOIN albums al ON al.id = t.album_id\n"
        "LEFT JOIN artists aa ON aa.id = al.album_artist_id\n"
        "ORDER BY s.play_count DESC, COALESCE(s.last_played_at, 0) DESC, t.id",
        kTrackListColumns, kArtistTrackIdsQuery);
    const std::int64_t clamped = std::clamp<std::int64_t>(limit, 1, 500);
    return sqlite::collect_rows(connection, sql, &artist_top_track_row_from_db, artist_id, clamped);
}

std::expected<std::vector<AlbumRow>, sqlite::Error> read_artist_albums(
    sqlite::Connection& connection, std::int64_t artist_id) {
    // The artist's albums first, then their songs (CROSS JOIN keeps that order), rather than
    // every present song of the library.
    static const std::string sql =
        album_row_columns() +
        "CROSS JOIN tracks t ON t.album_id = al.id AND t.missing_since IS NULL AND "
        "t.root_offline = 0\n"
        "WHERE al.album_artist_id = ?1\n"
        "GROUP BY al.id\n" +
        std::string(kAlbumCatalogOrder);
    return read_album_rows(connection, sql, artist_id);
}

std::expected<std::vector<AlbumRow>, sqlite::Error> read_appears_on(sqlite::Connection& connection,
                                                                    std::int64_t artist_id) {
    // Read from the artist's credited songs, each once, then their rows by id (CROSS JOIN keeps
    // that order) rather than from every album of the library or through the present-songs
    // index; the same album, artist and song rows meet, so the cards are equal.
    static const std::string sql =
        std::string(catalog::kAlbumRowColumns) +
        "FROM (SELECT DISTINCT ta.track_id FROM track_artists ta WHERE ta.artist_id = ?1 AND "
        "ta.role IN ('main', 'feat')) credited\n"
        "CROSS JOIN tracks t ON t.id = credited.track_id\n"
        "CROSS JOIN albums al ON al.id = t.album_id\n" +
        std::string(catalog::kAlbumArtistJoin) +
        "WHERE t.missing_since IS NULL AND t.root_offline = 0 AND al.album_artist_id <> ?1\n"
        "GROUP BY al.id\n" +
        std::string(kAlbumCatalogOrder);
    return read_album_rows(connection, sql, artist_id);
}

}  // namespace artists

std::string artist_row_by_id_sql() {
    return "WITH links AS (\n"
           "SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat') AND "
           "artist_id = ?1\n"
           "UNION\n"
           "SELECT al.album_artist_id, t.id FROM tracks t\n"
           "JOIN albums al ON al.id = t.album_id WHERE al.album_artist_id = ?1\n"
           ")\n" +
           artists::artist_row_select() +
           "CROSS JOIN links l ON l.artist_id = a.id\n"
           "CROSS JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND "
           "t.root_offline = 0\n"
           "LEFT JOIN albums al ON al.id = t.album_id\n"
           "WHERE a.id = ?1\n"
           "GROUP BY a.id";
}

std::expected<std::optional<ArtistRow>, StoreError> artist_row_by_id(const Store& store,
                                                                     std::int64_t artist_id) {
    if (const auto snapshot = index::current_snapshot(store))
        return index::artist_card_from(*snapshot, artist_id);
    return ops::read(store, "DB_LIST_ARTISTS_FAILED", [&](sqlite::Connection& connection) {
        return artists::read_artist_row(connection, artist_id);
    });
}

std::expected<ArtistLikeAndPlays, StoreError> artist_like_and_plays(const Store& store,
                                                                    std::int64_t artist_id) {
    return ops::read(store, "DB_LIST_ARTISTS_FAILED", [&](sqlite::Connection& connection) {
        return artists::read_like_and_plays(connection, artist_id);
    });
}

std::expected<std::vector<ArtistTopTrackRow>, StoreError> artist_top_tracks(const Store& store,
                                                                            std::int64_t artist_id,
                                                                            std::int64_t limit) {
    return ops::read(store, "DB_FIND_TRACKS_FAILED", [&](sqlite::Connection& connection) {
        return artists::read_top_tracks(connection, artist_id, limit);
    });
}

std::expected<std::vector<AlbumRow>, StoreError> artist_albums(const Store& store,
                                                               std::int64_t artist_id) {
    if (const auto snapshot = index::current_snapshot(store))
        return index::artist_albums_from(*snapshot, artist_id);
    return ops::read(store, "DB_LIST_ALBUMS_FAILED", [&](sqlite::Connection& connection) {
        return artists::read_artist_albums(connection, artist_id);
    });
}

std::expected<std::vector<AlbumRow>, StoreError> artist_appears_on(const Store& store,
                                                                   std::int64_t artist_id) {
    return ops::read(store, "DB_LIST_ALBUMS_FAILED", [&](sqlite::Connection& connection) {
        return artists::read_appears_on(connection, artist_id);
    });
}

std::expected<std::vector<std::int64_t>, StoreError> artist_track_ids(const Store& store,
                                                                      std::int64_t artist_id,
                                                                      std::int64_t limit) {
    return ops::read(store, "DB_FIND_TRACKS_FAILED", [&](sqlite::Connection& connection) {
        return artists::read_track_ids(connection, artist_id, limit);
    });
}

}  // namespace zuno::store
