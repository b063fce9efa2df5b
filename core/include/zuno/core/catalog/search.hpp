#pragma once
// The search box's answer for a text as typed. It blocks on the reader pool: callers run it on
// the blocking pool.
#include <expected>
#include <string>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/search_results.hpp"

namespace zuno::core::catalog {

inline constexpr std::size_t kSearchQueryMaxChars = 200;
inline constexpr std::int64_t kSearchIdLimit = 150;

// Over 200 characters (counted before the trim): IPC_INVALID_ARGUMENT "query is too long".
// The trimmed text that asks for nothing reads nothing. Otherwise the present tracks the track
// query finds (relevance, at most 150) are read in one statement and grouped
// (`build_search_results`). Failures: the id query's own code (`DB_SEARCH_FAILED` or
// `DB_FIND_TRACKS_FAILED`), the row statement `DB_SEARCH_FAILED`.
std::expected<domain::SearchResults, domain::AppError> search_catalog(const CatalogStore& catalog,
                                                                      std::string query);

}  // namespace zuno::core::catalog
