#pragma once
// One page of the listening history: the request's checks, the plays from the store and the
// list rows of their tracks. Blocking on the reader pool: the command runs it on the blocking
// pool.
#include <expected>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/history.hpp"

namespace zuno::core::history {

// The first failing check, in this order: "limit" (outside 1..500), "date range" (both bounds
// and `sinceMs` not below `untilMs`), "query is too long" (over 200 scalars as sent), "cursor"
// (an `eventId` below 1). Touches no database.
std::expected<void, domain::AppError> check_history_page_args(const domain::HistoryPageArgs& args);

// The checked request's page: the plays newest first, each distinct track's row once by id,
// and `next` when the page is full. A failing read of the plays is DB_HISTORY_READ_FAILED, of
// the track rows DB_FIND_TRACKS_FAILED; no page comes with either.
std::expected<domain::HistoryPageDto, domain::AppError> read_history_page(
    const catalog::CatalogStore& catalog, const domain::HistoryPageArgs& args);

}  // namespace zuno::core::history
