#pragma once
// A page of full-text matches in a list order: the matches are read once, and when they are
// many the present-track index of that order is walked, testing each row against them, so that
// the page ends after its last row instead of every match being read and sorted.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/track_search.hpp"

namespace zuno::store::query {

// The present-track index whose columns are the order of `args`, when the plan is a full-text
// match, the order is not by relevance and the list hides missing tracks (the index holds only
// present ones); nothing otherwise.
std::optional<std::string_view> present_index_for_matches(const domain::TrackPageArgs& args,
                                                          const SearchPlan& plan);

// The ids of the page, the same rows in the same order as the plain ids statement gives. Runs
// in one read transaction on `connection`.
std::expected<std::vector<std::int64_t>, sqlite::Error> matched_ids_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan,
    std::string_view index);

}  // namespace zuno::store::query
