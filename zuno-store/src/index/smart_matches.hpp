#pragma once
// Smart playlists answered from the catalogue index: the matches of a document whose every rule
// is of a kind the index holds (every field but the path), worked out over the present tracks
// with the same values and the same three-valued outcome as the statement's conditions, then
// ordered as the statement orders them. Any other document gets nothing here and goes to the
// statements.
#include <cstdint>
#include <optional>
#include <vector>

#include "index/catalog_snapshot.hpp"
#include "zuno/domain/smart_rules.hpp"
#include "zuno/store/smart_playlists.hpp"

namespace zuno::store::index {

// Whether the index answers the document (its sort, limit and rule kinds).
bool index_answers_smart_rules(const domain::SmartRules& rules);

// The count and summed duration of the matches (with a limit, of the first N in playlist
// order); nothing when the index does not answer the document, or when the sum would overflow
// (the statement then fails as SQLite fails it).
std::optional<SmartTotals> indexed_smart_totals(const CatalogSnapshot& snapshot,
                                                const domain::SmartRules& rules,
                                                std::int64_t now_ms);

// The number of matches, at most the rules' limit; nothing when the index does not answer.
std::optional<std::int64_t> indexed_smart_count(const CatalogSnapshot& snapshot,
                                                const domain::SmartRules& rules,
                                                std::int64_t now_ms);

// The ids of the window (`smart::smart_window`'s cut, at most `largest`), in playlist order;
// nothing when the index does not answer the document.
std::optional<std::vector<std::int64_t>> indexed_smart_ids(const CatalogSnapshot& snapshot,
                                                           const domain::SmartRules& rules,
                                                           std::int64_t now_ms, std::int64_t offset,
                                                           std::int64_t count,
                                                           std::int64_t largest);

}  // namespace zuno::store::index
