#pragma once
// The decoders of the artist and album rows, by column name: a missing column, a value of the
// wrong type or a count beyond 32 bits fails the row and with it the statement.
#include <expected>
#include <vector>

#include "lib/sqlite/statement.hpp"
#include "zuno/store/album_rows.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store::artists {

std::expected<ArtistRow, sqlite::Error> artist_row_from_db(const sqlite::Statement& statement);
std::expected<AlbumRow, sqlite::Error> album_row_from_db(const sqlite::Statement& statement);
// The track list row, then `plays`.
std::expected<ArtistTopTrackRow, sqlite::Error> artist_top_track_row_from_db(
    const sqlite::Statement& statement);

// Every row of the bound statement, the columns looked up once.
std::expected<std::vector<ArtistRow>, sqlite::Error> collect_artist_rows(
    sqlite::Statement& statement);
std::expected<std::vector<AlbumRow>, sqlite::Error> collect_album_rows(
    sqlite::Statement& statement);

}  // namespace zuno::store::artists
