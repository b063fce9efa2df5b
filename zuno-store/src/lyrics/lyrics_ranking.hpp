#pragma once
// The order of the lyrics search, "ORDER BY bm25(lyrics_fts), rowid LIMIT n", worked out here:
// SQLite's bm25 looks up every matching row's length one by one and the sort then keeps a
// snippet of every match, which costs every match of a common word. Here one pass over the
// matches reads each row's phrase counts, one pass over the length table reads the lengths,
// and the ranks are the same doubles bm25 gives, with SQLite's counts, constants and order of
// operations, so the rows and their order are the same.
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::lyrics_index {

// The track ids of the best `limit` rows matching the full-text expression `match`: lowest bm25
// first, then lowest track id. Run inside the caller's read transaction.
std::expected<std::vector<std::int64_t>, sqlite::Error> ranked_lyrics_ids(
    sqlite::Connection& connection, std::string_view match, std::int64_t limit);

}  // namespace zuno::store::lyrics_index
