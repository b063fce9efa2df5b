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

// The part's order. Among the unrated the rating is 0 throughout: the order is the rest of its
// keys, which are the index's columns, so the index is read in turn and nothing is sorted.
std::string part_order(const domain::TrackPageArgs& args, const SearchPlan& plan, Part part) {
    const std::string keys = push_order_by(args.sort, args.dir, plan.kind);
    if (part == Part::Rated)
        return keys;
    const std::string_view after_rating = args.dir == SortDirDto::Asc ? " ASC, " : " DESC, ";
    return keys.substr(keys.find(after_rating) + after_rating.size());
}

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
    sql.push(" ORDER BY ")
        .push(part_order(args, plan, part))
        .push(" LIMIT ")
        .push_bind(*limit)
        .push(" OFFSET ")
        .push_bind(offset);
    return sql;
}

// Every row of the unrated part's index walk, rated ones included, without the rating join: the
// rated ones are told apart in memory (see `unrated_ids`).
SqlBuilder unrated_walk_statement(const domain::TrackPageArgs& args, const SearchPlan& plan) {
    const auto merged = merge_track_filter(args.filter, plan.terms);
    SqlBuilder sql("SELECT t.id FROM tracks t INDEXED BY idx_tracks_present_rating_ties");
    build_track_filter_sql(sql, args.filter, merged, plan, false);
    sql.push(" ORDER BY ").push(part_order(args, plan, Part::Unrated));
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

// The unrated part's rows from `offset` on, at most `limit`, when no rating range is asked for.
// A rating row always has a track and a number, so a track is unrated exactly when its id is not
// among those of the ratings other than 0. Those few ids are read once into memory, and the
// index walk skips them there: the rows a page passes over cost no look-up among the ratings.
// When the walk reaches the part's end, `seen` is set to the number of unrated rows it passed.
std::expected<std::vector<std::int64_t>, sqlite::Error> unrated_ids(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan,
    std::int64_t limit, std::int64_t offset, std::optional<std::int64_t>& seen) {
    auto rated =
        sqlite::collect_rows(connection, "SELECT track_id FROM ratings WHERE stars <> 0 ORDER BY 1",
                             sqlite::column<std::int64_t>(0));
    if (!rated)
        return std::unexpected(rated.error());
    auto statement = prepare_built(connection, unrated_walk_statement(args, plan));
    if (!statement)
        return std::unexpected(statement.error());
    std::vector<std::int64_t> ids;
    std::int64_t skipped = 0;
    while (std::ssize(ids) < limit) {
        auto more = statement->step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more) {
            seen = skipped + std::ssize(ids);
            break;
        }
        auto id = statement->int64_at(0);
        if (!id)
            return std::unexpected(id.error());
        if (std::binary_search(rated->begin(), rated->end(), *id))
            continue;
        if (skipped < offset) {
            ++skipped;
            continue;
        }
        ids.push_back(*id);
    }
    return ids;
}

// A part's page: the unrated walk in memory when it applies, else the part's statement. `seen`
// is set when the part's whole length became known on the way.
std::expected<std::vector<std::int64_t>, sqlite::Error> part_page(
    sqlite::Connection& connection, const domain::TrackPageArgs& args, const SearchPlan& plan,
    Part part, std::int64_t limit, std::int64_t offset, std::optional<std::int64_t>& seen) {
    if (part == Part::Unrated && !merge_track_filter(args.filter, plan.terms).rating)
        return unrated_ids(connection, args, plan, limit, offset, seen);
    return part_ids(connection, part_statement(args, plan, part, limit, offset));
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
    std::optional<std::int64_t> first_length;
    auto ids = part_page(connection, args, plan, first, limit, offset, first_length);
    if (!ids)
        return ids;
    const auto got = static_cast<std::int64_t>(ids->size());
    if (got < limit) {
        // The first part ends inside the page, or before it: the second part goes on from where
        // the page stands in it.
        std::int64_t first_rows = offset + got;
        if (got == 0 && first_length) {
            first_rows = *first_length;
        } else if (got == 0) {
            auto counted = part_count(connection, part_statement(args, plan, first, {}, 0));
            if (!counted)
                return std::unexpected(counted.error());
            first_rows = *counted;
        }
        std::optional<std::int64_t> second_length;
        auto more = part_page(connection, args, plan, second, limit - got,
                              std::max<std::int64_t>(offset - first_rows, 0), second_length);
        if (!more)
            return more;
        ids->insert(ids->end(), more->begin(), more->end());
    }
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(committed.error());
    return ids;
}

}  // namespace zuno::store::query
