#pragma once
#include <cstdint>
#include <expected>

#include "lib/sqlite/connection.hpp"
#include "lyrics/lyrics_rows.hpp"

namespace zuno::store::lyrics_rows {

// Inserts the (track, source) row or replaces its kind, content, fetch time and file time; its
// `offset_ms` and `lang` stay. Runs on the connection given, inside the caller's transaction.
std::expected<void, sqlite::Error> insert_lyrics_row(sqlite::Connection& connection,
                                                     std::int64_t track_id, const NewLyricsRow& row,
                                                     std::int64_t fetched_at);

}  // namespace zuno::store::lyrics_rows
