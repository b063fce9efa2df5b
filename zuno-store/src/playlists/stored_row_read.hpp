#pragma once
// One playlist's completed row read on a connection the caller holds, for a playlist whose
// summary comes from its stored items (any row but a live smart one): the writer reads back what
// its commit has just left, with the pages it has just read and written at hand.
#include <cstdint>
#include <expected>
#include <optional>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/playlists.hpp"

namespace zuno::store::playlists {

// The answer `fetch_playlist_row` gives for that playlist; none when no live row has that id or
// the row is a live smart playlist, whose summary reads its matches.
std::expected<std::optional<PlaylistSummary>, sqlite::Error> stored_playlist_row_on(
    sqlite::Connection& connection, std::int64_t playlist_id);

}  // namespace zuno::store::playlists
