#include "query/rating_order_page.hpp"

#include <algorithm>
#include <string>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "query/bind_builder.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::store::query {

namespace {

using domain::SortDirDto;

constexpr std::int64_t kMostRows = 10'000;

enum class Part { Unrated, Rated };

// The part's rows in the rating order, from `offset` on, at most `limit` (or all of them
// counted, when `limit` is absent).
SqlBuilder part_statement(const domain::TrackPageArgs& args, const SearchPlan& plan, Part part,
                          std::optional<std::int64_t> limit, std::int64_t offset) {
    const auto merged = merge_track_filter(args.filter, plan.terms);
    SqlBuilder sql(limit ? "SELECT t.id" : "SELECT COUNT(*)");
    if (part == Part::Unrated)
        sql.push(
            " FROM tracks t INDEXED BY idx_tracks_present_rating_ties LEFT JOIN ratings r ON "
            "r.track_id = t.id");
    else
        sql.push(" FROM ratings r CROSS JOIN tracks t ON t.id = r.track_id");
    // The hide-missing condition is always there, so the WHERE is too.
    build_track_filter_sql(sql, args.filter, merged, plan, false);
    sql.push(part == Part::Unrated ? " AND COALESCE(r.stars, 0) = 0" : " AND r.stars <> 0");
    if (!limit)
        return sql;
    // Among the unrated the rating is 0 throughout: the order is the rest of its keys, which are
    // the index's columns, so the index is read in turn and nothing is sorted.
    const std::string keys = push_order_by(args.sort, args.dir, plan.kind);
    const std::string_view after_rating = args.dir == SortDirDto::Asc ? " ASC, " : " DESC, ";
    sql.push(" ORDER BY ")
        .push(part == Part::Unrated ? keys.substr(keys.find(after_rating) + after_rating.size())
                                    : keys)
        .push(" LIMIT ")
        .push_bind(*limit)
        .push(" OFFSET ")
        .push_bind(offset);
    return sql;
}

std::expected<std::vector<std::int64_t>, sqlite::Error> part_ids(sqlite::Connection& connection,
                                                                 const SqlBuilder& sql) {
    auto statement = prepare_built(connection, sql);
    if (!statement)
        return std::unexpected(statement.error());
    return sqlite::collect_rows(*statement, sqlite::column<std::int64_t>(0));
}

std::expected<std::int64_t, sqlite::Error> part_count(sqlite::Connection& connection,
                                                      const SqlBuilder& sql) {
    auto statement = prepare_built(connection, sql);
    if (!statement)
        return std::unexpected(statement.error());
    return sqlite::one_value<std::int64_t>(*statement, "the count of a part of the list");
}

}  // namespace

bool reads_rating_order_in_parts(const domain::TrackPageArgs& args, const SearchPlan& plan) {
    return args.sort == domain::TrackSortDto::Rating && plan.kind == SearchPlanKind::None &&
           args.filter.missing == domain::MissingFilterDto::Hide;
}

std::expected<std::vector<std::int64_t>, sqlite::Error> rating_order_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan) {
    const std::int64_t limit = std::clamp<std::int64_t>(args.limit, 1, kMostRows);
    const std::int64_t offset = std::max<std::int64_t>(args.offset, 0);
    const Part first = args.dir == SortDirDto::Asc ? Part::Unrated : Part::Rated;
    const Part second = first == Part::Unrated ? Part::Rated : Part::Unrated;
    auto transaction = sqlite::Transaction::begin(connection);
    if (!transaction)
        return std::unexpected(transaction.error());
    auto ids = part_ids(connection, part_statement(args, plan, first, limit, offset));
    if (!ids)
        return ids;
    const auto got = static_cast<std::int64_t>(ids->size());
    if (got < limit) {
        // The first part ends inside the page, or before it: the second part goes on from where
        // the page stands in it.
        std::int64_t first_rows = offset + got;
        if (got == 0) {
            auto counted = part_count(connection, part_statement(args, plan, first, {}, 0));
            if (!counted)
                return std::unexpected(counted.error());
            first_rows = *counted;
        }
        auto more =
            part_ids(connection, part_statement(args, plan, second, limit - got,
                                                std::max<std::int64_t>(offset - first_rows, 0)));
        if (!more)
            return more;
        ids->insert(ids->end(), more->begin(), more->end());
    }
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(committed.error());
    return ids;
}

}  // namespace zuno::store::query
