#pragma once
// The search box text of a track filter as a search plan: nothing to search, a full-text
// expression over `tracks_fts`, or the ids that the typo-tolerant trigram fallback found.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/pool.hpp"
#include "zuno/store/search_syntax.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {

// The ranking of the full-text index: title 10, artists 6, album 4, album artist 3, genre and
// composer 1; smaller is better.
inline constexpr std::string_view kTrackFtsRank = "bm25(tracks_fts, 10.0, 6.0, 4.0, 3.0, 1.0, 1.0)";

enum class SearchPlanKind : std::uint8_t { None, Fts, Ids };

struct SearchPlan {
    SearchQuery terms;
    SearchPlanKind kind = SearchPlanKind::None;
    std::string expression;         // kind Fts: the expression matched against tracks_fts
    std::vector<std::int64_t> ids;  // kind Ids: the tracks found, best first
};

// The full-text expression of parsed terms: word clause, then one clause per artist, album and
// genre value. Empty when there is no clause.
std::string track_fts_expression(const SearchQuery& terms);

// Reads only `filter.text`. Fails with "DB_SEARCH_FAILED".
std::expected<SearchPlan, StoreError> search_tracks(ConnectionPool& pool,
                                                    const domain::TrackPageArgs& args);

}  // namespace zuno::store
