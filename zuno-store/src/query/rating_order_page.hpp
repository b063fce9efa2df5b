#pragma once
// A page of the rating order over present tracks, read in two parts: the unrated tracks (rating
// 0 or none), walked in their order from the rating-ties index, and the rated ones, few enough to
// be sorted. Ascending, the unrated come first; descending, last.
#include <cstdint>
#include <expected>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/track_search.hpp"

namespace zuno::store::query {

// Whether the page is one that `rating_order_page` answers: the rating order, no search text
// to match, missing tracks hidden.
bool reads_rating_order_in_parts(const domain::TrackPageArgs& args, const SearchPlan& plan);

// The ids of the page, the same rows in the same order as the plain ids statement gives. Runs
// in one read transaction on `connection`.
std::expected<std::vector<std::int64_t>, sqlite::Error> rating_order_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan);

}  // namespace zuno::store::query
