#pragma once
// The lyrics search's hits as "ORDER BY bm25(lyrics_fts), rowid LIMIT n" with snippets gives
// them, worked out in one pass over the matches: SQLite's bm25 looks up every match's length one
// by one, and its sort keeps a snippet of every match, which costs every match of a common word.
// Here a full-text function of our own reads each match's phrase counts, takes its length from
// one walk along the length table, and ranks it with SQLite's counts, constants and order of
// operations, so every rank is the same double. The matches are then stepped through again for
// the snippets of the best rows alone.
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/lyrics_search.hpp"

namespace zuno::store::lyrics_index {

// The best `limit` rows matching the full-text expression `match`, lowest bm25 first, then lowest
// track id, each with its snippet of `snippet_tokens` tokens. Run inside the caller's read
// transaction: its two passes must see one state of the index.
std::expected<std::vector<LyricsIndexHit>, sqlite::Error> ranked_lyrics_hits(
    sqlite::Connection& connection, std::string_view match, std::int64_t limit,
    std::int64_t snippet_tokens);

}  // namespace zuno::store::lyrics_index
