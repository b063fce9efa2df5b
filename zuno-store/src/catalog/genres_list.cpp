/*
 * Lists genres with their track, album and duration totals and a few cover hashes. list_genres
 * answers from the current snapshot when there is one and otherwise runs read_genres, which
 * prepares a single grouped statement and decodes its rows through a table of column names. The
 * hashes arrive joined in one text column, which split_genre_cover_hashes takes apart again.
 */
#include "zuno/store/genres_list.hpp"

#include <fmt/format.h>

#include "catalog/whole_list_reads.hpp"
#include "index/current_snapshot.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/row_columns.hpp"

namespace zuno::store {
namespace {

// Only present tracks count, for the counts and the covers alike; the inner joins leave out a
// genre without one.
const std::string& list_genres_sql() {
    // The text is formatted once, on the first call. The cover subquery removes duplicates and
    // empty hashes before LIMIT applies, so the limit counts different covers and not tracks.
    static const std::string sql = fmt::format(
        "SELECT g.id AS genre_id, g.name AS genre,\n"
        " COUNT(t.id) AS track_count,\n"
        " COUNT(DISTINCT t.album_id) AS album_count,\n"
        " COALESCE(SUM(t.duration_ms), 0) AS duration_ms,\n"
        " (SELECT group_concat(c.hash) FROM (\n"
        "  SELECT DISTINCT t2.cover_hash AS hash\n"
        "  FROM track_genres tg2\n"
        "  JOIN tracks t2 ON t2.id = tg2.track_id\n"
        "   AND t2.missing_since IS NULL AND t2.root_offline = 0\n"
        "  WHERE tg2.genre_id = g.id AND t2.cover_hash <> ''\n"
        "  ORDER BY t2.cover_hash LIMIT {}) c) AS cover_hashes\n"
        " FROM genres g\n"
        " JOIN track_genres tg ON tg.genre_id = g.id\n"
        " JOIN tracks t ON t.id = tg.track_id AND t.missing_since IS NULL AND t.root_offline = 0\n"
        " GROUP BY g.id\n"
        " ORDER BY g.name COLLATE NOCASE, g.id",
        kGenreCoverLimit);
    return sql;
}

// These names have to match the aliases in the SELECT above, and the length 6 is repeated in the
// RowDecoder type in read_genres.
const std::array<tracks::RowColumn<GenreRow>, 6> kGenreRowColumns = {
    tracks::column<&GenreRow::genre_id>("genre_id"),
    tracks::column<&GenreRow::genre>("genre"),
    tracks::column<&GenreRow::track_count>("track_count"),
    tracks::column<&GenreRow::album_count>("album_count"),
    tracks::column<&GenreRow::duration_ms>("duration_ms"),
    tracks::column<&GenreRow::cover_hashes>("cover_hashes"),
};

}  // namespace

namespace catalog {

std::expected<std::vector<GenreRow>, sqlite::Error> read_genres(sqlite::Connection& connection) {
    auto statement = connection.prepare(list_genres_sql());
    if (!statement)
        return std::unexpected(statement.error());
    // The decoder is built from the prepared statement before a row is read, so a failure here
    // ends the read with no partial list.
    auto decoder = tracks::RowDecoder<GenreRow, 6>::of(*statement, kGenreRowColumns);
    if (!decoder)
        return std::unexpected(decoder.error());
    return sqlite::collect_rows(*statement,
                                [&](const sqlite::Statement& row) { return decoder->decode(row); });
}

}  // namespace catalog

std::expected<std::vector<GenreRow>, StoreError> list_genres(const Store& store) {
    if (const auto snapshot = index::current_snapshot(store))
        return snapshot->genres;
    return ops::read(store, "DB_LIST_GENRES_FAILED", &catalog::read_genres);
}

// A null or empty text gives an empty list. Empty pieces are dropped, so "a,,b" gives "a" and "b".
std::vector<std::string> split_genre_cover_hashes(const std::optional<std::string>& joined) {
    std::vector<std::string> hashes;
    if (!joined)
        return hashes;
    std::string_view rest = *joined;
    for (;;) {
        const auto comma = rest.find(',');
        // With no comma left, find returns npos and substr takes the whole remainder, so the last
        // piece is stored before the loop returns.
        const auto piece = rest.substr(0, comma);
        if (!piece.empty())
            hashes.emplace_back(piece);
        if (comma == std::string_view::npos)
            return hashes;
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace zuno::store
