#pragma once
// The search rows a write leaves to its end. A track listed in `search_rows_pending` keeps the
// full-text and trigram rows it had while its row and links change (the triggers that would
// rewrite them pass over it); the end writes every listed track's rows at once, from the same
// source, brings the lists of tracks a lookup may still want up to date for them, and empties the
// list before the transaction commits. Rows written one track at a time cost the full-text engine
// an index segment each.
#include <cstdint>
#include <expected>

#include "lib/sqlite/error.hpp"
#include "lib/sqlite/statement_cache.hpp"

namespace zuno::store::tracks {

std::expected<void, sqlite::Error> list_pending_search_rows(sqlite::StatementCache& statements,
                                                            std::int64_t track_id);

std::expected<void, sqlite::Error> write_pending_search_rows(sqlite::StatementCache& statements);

}  // namespace zuno::store::tracks
