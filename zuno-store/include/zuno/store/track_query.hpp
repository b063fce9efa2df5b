#pragma once
// Filtered, sorted and paged track lists in SQL: the pieces (FROM, WHERE, ORDER BY) that the
// track pages share, and the query of one window of track ids.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/pool.hpp"
#include "zuno/store/sql_builder.hpp"
#include "zuno/store/store_error.hpp"
#include "zuno/store/track_rows.hpp"
#include "zuno/store/track_search.hpp"

namespace zuno::store {

struct Store;

// The filter's own fields merged with what the search text asked for.
struct MergedTrackFilter {
    std::vector<std::string> label_names;
    std::optional<std::int32_t> year_min;
    std::optional<std::int32_t> year_max;
    bool liked = false;
    bool lossless = false;
    std::optional<std::pair<std::uint8_t, std::uint8_t>> rating;  // half stars, min and max
    bool operator==(const MergedTrackFilter&) const = default;
};

MergedTrackFilter merge_track_filter(const domain::TrackFilterDto& filter,
                                     const SearchQuery& terms);

// " FROM ..." for the plan, with the full-text join and the ratings join when asked.
void push_track_from_clause(SqlBuilder& sql, const SearchPlan& plan, bool fts_join,
                            bool ratings_join);

// " WHERE ..." with every condition of the filter; nothing when none applies.
void build_track_filter_sql(SqlBuilder& sql, const domain::TrackFilterDto& filter,
                            const MergedTrackFilter& merged, const SearchPlan& plan, bool fts_join);

// The ORDER BY keys, without the keywords.
std::string push_order_by(domain::TrackSortDto sort, domain::SortDirDto dir, SearchPlanKind plan);

// The statement of one window of ids, as `query_track_ids` runs it after the search.
SqlBuilder track_ids_statement(const domain::TrackPageArgs& args, const SearchPlan& plan);

// One window of the list as display rows, with the rows the whole list has.
struct TrackPage {
    std::vector<TrackListRow> rows;
    std::int64_t total = 0;
};

// The statement of one window of list rows: the ids statement's source, conditions and order,
// with the list-row columns, the ratings join always and the album and album-artist joins.
SqlBuilder track_page_statement(const domain::TrackPageArgs& args, const SearchPlan& plan);
// The count of the whole list: never ranked, the ratings joined only for a rating range.
SqlBuilder track_count_statement(const domain::TrackPageArgs& args, const SearchPlan& plan);

// The rows of one window and the list's total. The count runs only for a full window, or for an
// empty one past the start; otherwise the total follows from the window. Fails with
// "DB_SEARCH_FAILED" (the search) or "DB_FIND_TRACKS_FAILED" (the rows or the count).
std::expected<TrackPage, StoreError> query_track_page(ConnectionPool& pool,
                                                      const domain::TrackPageArgs& args);

// The ids of one window of the filtered, sorted list. Fails with "DB_SEARCH_FAILED" (the
// search) or "DB_FIND_TRACKS_FAILED".
std::expected<std::vector<std::int64_t>, StoreError> query_track_ids(
    ConnectionPool& pool, const domain::TrackPageArgs& args);

// The same two answers for the store's reader pool, read from the catalogue index while it is
// current and holds the list (no text, present tracks only, no other filter): the ids are a
// slice of one of its orders, the rows of a page are read by id and the total is the order's
// length. The ids of the search box's relevance list of plain words come from the index's
// search tokens. Otherwise, and when a commit lands while a page's rows are read, the functions
// above answer.
std::expected<TrackPage, StoreError> query_track_page(const Store& store,
                                                      const domain::TrackPageArgs& args);
std::expected<std::vector<std::int64_t>, StoreError> query_track_ids(
    const Store& store, const domain::TrackPageArgs& args);

}  // namespace zuno::store
