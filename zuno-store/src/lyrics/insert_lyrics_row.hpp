#pragma once
#include <cstdint>
#include <expected>

#include "lib/sqlite/statement_cache.hpp"
#include "lyrics/lyrics_rows.hpp"

namespace zuno::store::lyrics_rows {

// Inserts the (track, source) row or replaces its kind, content, fetch time and file time; its
// `offset_ms` and `lang` stay. Runs on the unit's connection, inside the caller's transaction.
std::expected<void, sqlite::Error> insert_lyrics_row(sqlite::StatementCache& statements,
                                                     std::int64_t track_id, const NewLyricsRow& row,
                                                     std::int64_t fetched_at);

}  // namespace zuno::store::lyrics_rows
