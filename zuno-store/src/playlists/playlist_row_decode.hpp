#pragma once
// The decoder of the playlist query's rows, by column name: a missing column or a value of the
// wrong type is a decode error naming the column.
#include <expected>
#include <string_view>
#include <vector>

#include "lib/sqlite/statement.hpp"
#include "zuno/store/playlists.hpp"

namespace zuno::store::playlists {

// The code of a failed read of playlist rows.
inline constexpr std::string_view kPlaylistRowsReadFailed = "DB_PLAYLISTS_READ_FAILED";

std::expected<PlaylistRow, sqlite::Error> playlist_row_from_db(const sqlite::Statement& statement);

// Steps the statement to its end, decoding every row; the columns are found once.
std::expected<std::vector<PlaylistRow>, sqlite::Error> collect_playlist_rows(
    sqlite::Statement& statement);

}  // namespace zuno::store::playlists
