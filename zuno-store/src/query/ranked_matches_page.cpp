#include "query/ranked_matches_page.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "query/bind_builder.hpp"
#include "query/filter_shape.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::query {

namespace {

using domain::MissingFilterDto;

constexpr std::int64_t kMostRankedRows = 20'000;
constexpr std::int64_t kLargestPage = 10'000;

// The window the page reaches: its offset plus its limit, both clamped as the plain statement
// clamps them.
std::int64_t ranked_window(const domain::TrackPageArgs& args) {
    return std::max<std::int64_t>(args.offset, 0) +
           std::clamp<std::int64_t>(args.limit, 1, kLargestPage);
}

// The best `window` matches in the page's direction. The ranking expression is the one the
// plain statement orders by and `rowid` is the track id it joins on, so ties fall the same way.
std::expected<std::vector<std::int64_t>, sqlite::Error> ranked_match_ids(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan,
    std::int64_t window) {
    const std::string_view direction = args.dir == domain::SortDirDto::Asc ? " ASC" : " DESC";
    const std::string sql = "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH ?1 ORDER BY " +
                            std::string(kTrackFtsRank) + std::string(direction) + ", rowid" +
                            std::string(direction) + " LIMIT ?2";
    return sqlite::collect_rows(connection, sql, sqlite::column<std::int64_t>(0), plan.expression,
                                window);
}

// The ranked ids whose track row exists and passes the filter, in rank order.
std::expected<std::vector<std::int64_t>, sqlite::Error> filtered_in_rank_order(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan,
    const std::vector<std::int64_t>& ranked) {
    SearchPlan unsearched;
    unsearched.terms = plan.terms;
    const auto merged = merge_track_filter(args.filter, plan.terms);
    SqlBuilder sql("SELECT t.id FROM json_each(");
    sql.push_bind(ids_json_array(ranked)).push(") j JOIN tracks t ON t.id = j.value");
    build_track_filter_sql(sql, args.filter, merged, unsearched, false);
    sql.push(" ORDER BY j.key");
    auto statement = prepare_built(connection, sql);
    if (!statement)
        return std::unexpected(statement.error());
    return sqlite::collect_rows(*statement, sqlite::column<std::int64_t>(0));
}

std::expected<std::vector<std::int64_t>, sqlite::Error> plain_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan) {
    auto statement = prepare_built(connection, track_ids_statement(args, plan));
    if (!statement)
        return std::unexpected(statement.error());
    return sqlite::collect_rows(*statement, sqlite::column<std::int64_t>(0));
}

}  // namespace

bool ranks_matches_alone(const domain::TrackPageArgs& args, const SearchPlan& plan) {
    if (args.sort != domain::TrackSortDto::Relevance || plan.kind != SearchPlanKind::Fts)
        return false;
    const auto& f = args.filter;
    const auto merged = merge_track_filter(f, plan.terms);
    const bool only_missing_treatment =
        f.missing != MissingFilterDto::Only && filters_only_by_presence(f, merged);
    return only_missing_treatment && ranked_window(args) <= kMostRankedRows;
}

std::expected<std::vector<std::int64_t>, sqlite::Error> ranked_matches_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan) {
    const std::int64_t window = ranked_window(args);
    const auto offset = static_cast<std::size_t>(std::max<std::int64_t>(args.offset, 0));
    auto transaction = sqlite::Transaction::begin(connection);
    if (!transaction)
        return std::unexpected(transaction.error());
    // A few more than the window are ranked, for the rows the filter drops; when it drops more,
    // four times as many are ranked once more, and past that the plain statement answers.
    std::optional<std::vector<std::int64_t>> kept;
    std::int64_t ranking = window + window / 4 + 32;
    for (int attempt = 0; attempt < 2; ++attempt, ranking *= 4) {
        auto ranked = ranked_match_ids(connection, args, plan, ranking);
        if (!ranked)
            return ranked;
        auto filtered = filtered_in_rank_order(connection, args, plan, *ranked);
        if (!filtered)
            return filtered;
        // The filtered rows are the first rows of the plain order when every match was ranked,
        // or when they fill the window.
        if (std::ssize(*ranked) < ranking || std::ssize(*filtered) >= window) {
            kept = std::move(*filtered);
            break;
        }
    }
    std::vector<std::int64_t> ids;
    if (kept) {
        if (kept->size() > offset)
            ids.assign(kept->begin() + static_cast<std::ptrdiff_t>(offset),
                       kept->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                           kept->size(), static_cast<std::size_t>(window))));
    } else {
        auto plain = plain_page(connection, args, plan);
        if (!plain)
            return plain;
        ids = std::move(*plain);
    }
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(committed.error());
    return ids;
}

}  // namespace zuno::store::query
