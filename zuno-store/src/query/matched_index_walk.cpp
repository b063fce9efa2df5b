#include "query/matched_index_walk.hpp"

#include <algorithm>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "query/bind_builder.hpp"
#include "query/filter_shape.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::store::query {

namespace {

using domain::MissingFilterDto;
using domain::TrackSortDto;

constexpr std::int64_t kLargestWindow = 10'000;

// Walking the index reads about (window / matches) of the library; looking up and sorting the
// matches costs about `steps_per_match` index steps each. The walk is taken when it costs less.
bool walk_pays(std::uint64_t matches, std::uint64_t window, std::uint64_t library,
               std::uint64_t steps_per_match) {
    return matches * matches * steps_per_match >= window * library;
}

// The present index read in the page's order with the list's own conditions. With `matches`
// the statement tests each row against them and pages itself; without, every row that passes
// the conditions comes, for the caller to test.
SqlBuilder walking_statement(const domain::TrackPageArgs& args, const SearchPlan& plan,
                             std::string_view index, const std::vector<std::int64_t>* matches) {
    SearchPlan unsearched;
    unsearched.terms = plan.terms;
    const auto merged = merge_track_filter(args.filter, plan.terms);
    SqlBuilder sql("SELECT t.id FROM tracks t INDEXED BY ");
    sql.push(index);
    if (merged.rating)
        sql.push(" LEFT JOIN ratings r ON r.track_id = t.id");
    // The hide-missing condition is always there, so the WHERE is too.
    build_track_filter_sql(sql, args.filter, merged, unsearched, false);
    if (matches)
        sql.push(" AND t.id IN (SELECT value FROM json_each(")
            .push_bind(ids_json_array(*matches))
            .push("))");
    sql.push(" ORDER BY ").push(push_order_by(args.sort, args.dir, plan.kind));
    if (matches)
        sql.push(" LIMIT ")
            .push_bind(std::clamp<std::int64_t>(args.limit, 1, kLargestWindow))
            .push(" OFFSET ")
            .push_bind(std::max<std::int64_t>(args.offset, 0));
    return sql;
}

// The walk's page: the rows of the walk that are matches, the first `offset` skipped, until
// `limit` are kept. The walk's order is the plain statement's, and the plain statement keeps
// exactly the rows that pass its conditions and match, so the page is the same.
std::expected<std::vector<std::int64_t>, sqlite::Error> walked_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan,
    std::string_view index, std::vector<std::int64_t> matches) {
    std::sort(matches.begin(), matches.end());
    std::vector<bool> matched(matches.empty() ? 0 : static_cast<std::size_t>(matches.back()) + 1);
    for (const auto id : matches)
        if (id >= 0)
            matched[static_cast<std::size_t>(id)] = true;
    const auto limit =
        static_cast<std::size_t>(std::clamp<std::int64_t>(args.limit, 1, kLargestWindow));
    auto skip = std::max<std::int64_t>(args.offset, 0);
    auto statement = prepare_built(connection, walking_statement(args, plan, index, nullptr));
    if (!statement)
        return std::unexpected(statement.error());
    std::vector<std::int64_t> ids;
    while (ids.size() < limit) {
        auto row = statement->step();
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            break;
        auto id = statement->int64_at(0);
        if (!id)
            return std::unexpected(id.error());
        if (*id < 0 || static_cast<std::size_t>(*id) >= matched.size() ||
            !matched[static_cast<std::size_t>(*id)])
            continue;
        if (skip > 0)
            --skip;
        else
            ids.push_back(*id);
    }
    return ids;
}

std::expected<std::vector<std::int64_t>, sqlite::Error> run_ids(sqlite::Connection& connection,
                                                                const SqlBuilder& sql) {
    auto statement = prepare_built(connection, sql);
    if (!statement)
        return std::unexpected(statement.error());
    return sqlite::collect_rows(*statement, sqlite::column<std::int64_t>(0));
}

}  // namespace

std::optional<std::string_view> present_index_for_matches(const domain::TrackPageArgs& args,
                                                          const SearchPlan& plan) {
    if (plan.kind != SearchPlanKind::Fts || args.filter.missing != MissingFilterDto::Hide)
        return std::nullopt;
    switch (args.sort) {
        case TrackSortDto::Artist:
            return "idx_tracks_present_artist";
        case TrackSortDto::Album:
            return "idx_tracks_present_album";
        case TrackSortDto::Title:
            return "idx_tracks_present_title";
        case TrackSortDto::Added:
            return "idx_tracks_present_added";
        case TrackSortDto::Year:
            return "idx_tracks_present_year";
        case TrackSortDto::Duration:
            return "idx_tracks_present_duration";
        case TrackSortDto::Rating:
        case TrackSortDto::Relevance:
            return std::nullopt;
    }
    return std::nullopt;
}

std::expected<std::vector<std::int64_t>, sqlite::Error> matched_ids_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan,
    std::string_view index) {
    auto transaction = sqlite::Transaction::begin(connection);
    if (!transaction)
        return std::unexpected(transaction.error());
    auto matches =
        sqlite::collect_rows(connection, "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH ?1",
                             sqlite::column<std::int64_t>(0), plan.expression);
    if (!matches)
        return std::unexpected(matches.error());
    auto largest = sqlite::one_value<std::optional<std::int64_t>>(
        connection, "SELECT MAX(id) FROM tracks", "no largest track id");
    if (!largest)
        return std::unexpected(largest.error());
    const auto window =
        static_cast<std::uint64_t>(std::max<std::int64_t>(args.offset, 0) +
                                   std::clamp<std::int64_t>(args.limit, 1, kLargestWindow));
    const auto library =
        static_cast<std::uint64_t>(std::max<std::int64_t>(largest->value_or(0), 1));
    // With no condition but presence, which the index itself holds, each row of the walk costs
    // a step and a look in the matches; other conditions are tested by the statement, after the
    // matches.
    const bool presence_only =
        filters_only_by_presence(args.filter, merge_track_filter(args.filter, plan.terms));
    std::expected<std::vector<std::int64_t>, sqlite::Error> ids;
    if (!walk_pays(matches->size(), window, library, presence_only ? 25 : 10))
        ids = run_ids(connection, track_ids_statement(args, plan));
    else if (presence_only)
        ids = walked_page(connection, args, plan, index, std::move(*matches));
    else
        ids = run_ids(connection, walking_statement(args, plan, index, &*matches));
    if (!ids)
        return ids;
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(committed.error());
    return ids;
}

}  // namespace zuno::store::query
