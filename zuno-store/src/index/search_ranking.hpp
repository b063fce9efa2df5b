#pragma once
// The search box's relevance list from the tokens in memory: the rows and order the full-text
// statements give (bm25 over `tracks_fts`, and below five matches the trigram fallback), worked
// out without ranking every match inside SQLite.
#include <cstdint>
#include <optional>
#include <vector>

#include "index/search_tokens.hpp"
#include "zuno/domain/track_page_args.hpp"

namespace zuno::store::index {

// The ids `query_track_ids` answers for `args`, or nothing when these tokens cannot promise the
// same answer: a filter beyond the text and the missing tracks hidden, another order than
// relevance ascending, search syntax beyond plain words, or a word the tokenizer splits or drops.
std::optional<std::vector<std::int64_t>> ranked_search_ids(const SearchTokens& tokens,
                                                           const domain::TrackPageArgs& args);

}  // namespace zuno::store::index
