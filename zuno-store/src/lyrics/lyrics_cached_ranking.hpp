#pragma once
// The lyrics search's hits worked out from what `LyricsRankCache` keeps, with the same ids,
// order and snippets as "ORDER BY bm25(lyrics_fts), rowid LIMIT n" gives. A phrase not kept yet
// is read once from the index (its rows and instances, by a query of the phrase alone); then a
// search of kept phrases asks the index nothing but its state and the best rows' texts, and the
// texts and lengths of the rows the store's writer rewrote since (their instances are read over a
// private table of those rows alone, the same way the snippets are made below). Each
// rank is bm25's own sum over the same counts, in the same order of operations, so it is the
// same double. The snippets are made by the full-text module itself over a private table holding
// just the best rows: a snippet reads only its row's text and the instances of the query's
// phrases in it, so it is the one the whole index would give.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lyrics/lyrics_rank_cache.hpp"
#include "zuno/store/lyrics_search.hpp"

namespace zuno::store::lyrics_index {

// The best `limit` rows matching `match`, or nothing when `match` is not a list of quoted
// phrases this path answers (one that holds no token, or any other syntax) or its phrases match
// few rows (`LyricsRankCache::ranked_through_index_rows`): the caller then ranks through the
// index. Runs its reads in one read transaction of its own.
std::optional<std::expected<std::vector<LyricsIndexHit>, sqlite::Error>> cached_lyrics_hits(
    sqlite::Connection& connection, LyricsRankCache& cache, std::string_view match,
    std::int64_t limit, std::int64_t snippet_tokens);

// The index's state as `LyricsRankCache` names it, read in the connection's transaction.
std::expected<std::string, sqlite::Error> lyrics_index_state(sqlite::Connection& connection);

// The quoted phrases of `match` ("a"* "b""c"* …, one space apart), as written; nothing for any
// other text.
std::optional<std::vector<std::string_view>> quoted_phrases(std::string_view match);

}  // namespace zuno::store::lyrics_index
