#pragma once
// A relevance page of full-text matches: the matches are ranked inside the full-text index
// alone, only as many as the page reaches, and only those are looked up in `tracks` and tested
// against the filter, in rank order, instead of every match being joined to its track row and
// the whole set sorted.
#include <cstdint>
#include <expected>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/track_search.hpp"

namespace zuno::store::query {

// Whether `ranked_matches_page` answers the page: the relevance order of a full-text plan, a
// filter that keeps most rows (nothing but the missing-track treatment, and not "only missing")
// and a window of at most 20,000 rows from the top.
bool ranks_matches_alone(const domain::TrackPageArgs& args, const SearchPlan& plan);

// The ids of the page, the same rows in the same order as the plain ids statement gives. Runs
// in one read transaction on `connection`.
std::expected<std::vector<std::int64_t>, sqlite::Error> ranked_matches_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan);

}  // namespace zuno::store::query
