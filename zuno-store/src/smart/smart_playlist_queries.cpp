#include <algorithm>
#include <limits>
#include <optional>

#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "query/bind_builder.hpp"
#include "smart/smart_query.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/smart_playlists.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kPlaylistsReadFailed = "DB_PLAYLISTS_READ_FAILED";

std::int64_t read_clock(const SmartClock& clock) {
    return clock ? clock() : ops::now_unix_ms();
}

std::optional<StoreError> refusal(const domain::SmartRules& rules) {
    if (auto valid = domain::validate_rules(rules); !valid)
        return StoreError::rules(valid.error());
    return std::nullopt;
}

struct SmartWindow {
    std::int64_t offset = 0;
    std::int64_t size = 0;
};

// The window asked for, cut to the rules' limit and the largest size; nothing when the offset
// stands at or past the limit.
std::optional<SmartWindow> smart_window(const domain::SmartRules& rules, std::int64_t offset,
                                        std::int64_t count, std::int64_t largest) {
    offset = std::max<std::int64_t>(offset, 0);
    const std::int64_t cap = rules.sort.limit ? static_cast<std::int64_t>(*rules.sort.limit)
                                              : std::numeric_limits<std::int64_t>::max();
    if (offset >= cap)
        return std::nullopt;
    const std::int64_t size = std::min({std::max<std::int64_t>(count, 1), cap - offset, largest});
    return SmartWindow{offset, size};
}

SqlBuilder window_statement(const domain::SmartRules& rules, std::string_view select_list,
                            bool row_columns, const SmartWindow& window, std::int64_t now_ms) {
    SqlBuilder sql;
    smart::build_smart_query(sql, select_list, rules, now_ms, row_columns,
                             smart::scan_for_order(rules.sort.by));
    sql.push(" ORDER BY ")
        .push(smart::smart_playlist_order(rules.sort.by, rules.sort.dir))
        .push(" LIMIT ")
        .push_bind(window.size)
        .push(" OFFSET ")
        .push_bind(window.offset);
    return sql;
}

// The totals of one document: every present track is looked at when there is a condition;
// without one, the count and the sum come from a present-rows index alone.
SqlBuilder totals_statement(const domain::SmartRules& rules, std::int64_t now_ms) {
    SqlBuilder sql("SELECT COUNT(*), COALESCE(SUM(d), 0) FROM (");
    smart::build_smart_query(sql, "t.duration_ms AS d", rules, now_ms, false,
                             smart::has_smart_conditions(rules) ? smart::SmartTrackScan::Table
                                                                : smart::SmartTrackScan::Planner);
    if (rules.sort.limit) {
        // Exactly the first N matches in playlist order are counted and summed.
        sql.push(" ORDER BY ")
            .push(smart::smart_playlist_order(rules.sort.by, rules.sort.dir))
            .push(" LIMIT ")
            .push_bind(static_cast<std::int64_t>(*rules.sort.limit));
    }
    sql.push(")");
    return sql;
}

// Whether the statement reads the track table row by row (rather than looking a few tracks up
// by id or reading an index), as its plan says.
std::expected<bool, sqlite::Error> reads_every_track(sqlite::Connection& connection,
                                                     const SqlBuilder& sql) {
    bool every = false;
    auto visited =
        sqlite::visit_rows(connection, "EXPLAIN QUERY PLAN " + sql.sql(),
                           [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                               auto detail = row.text_at(3);
                               if (!detail)
                                   return std::unexpected(detail.error());
                               every = every || *detail == "SCAN t";
                               return {};
                           });
    if (!visited)
        return std::unexpected(visited.error());
    return every;
}

}  // namespace

std::expected<std::vector<std::int64_t>, StoreError> smart_playlist_track_ids(
    ConnectionPool& pool, const domain::SmartRules& rules, std::int64_t offset, std::int64_t count,
    const SmartClock& clock) {
    if (auto refused = refusal(rules))
        return std::unexpected(std::move(*refused));
    const auto window = smart_window(rules, offset, count, kSmartIdsWindowMax);
    if (!window)
        return std::vector<std::int64_t>{};
    const SqlBuilder sql = window_statement(rules, "t.id", false, *window, read_clock(clock));
    return ops::on_pool(pool, kPlaylistsReadFailed,
                        [&](sqlite::Connection& connection)
                            -> std::expected<std::vector<std::int64_t>, sqlite::Error> {
                            auto statement = query::prepare_built(connection, sql);
                            if (!statement)
                                return std::unexpected(statement.error());
                            return sqlite::collect_rows(*statement,
                                                        sqlite::column<std::int64_t>(0));
                        });
}

std::expected<std::vector<TrackListRow>, StoreError> smart_playlist_rows(
    ConnectionPool& pool, const domain::SmartRules& rules, std::int64_t offset, std::int64_t count,
    const SmartClock& clock) {
    if (auto refused = refusal(rules))
        return std::unexpected(std::move(*refused));
    const auto window = smart_window(rules, offset, count, kSmartRowsWindowMax);
    if (!window)
        return std::vector<TrackListRow>{};
    const SqlBuilder sql =
        window_statement(rules, kTrackListColumns, true, *window, read_clock(clock));
    return ops::on_pool(pool, kPlaylistsReadFailed,
                        [&](sqlite::Connection& connection)
                            -> std::expected<std::vector<TrackListRow>, sqlite::Error> {
                            auto statement = query::prepare_built(connection, sql);
                            if (!statement)
                                return std::unexpected(statement.error());
                            return tracks::collect_track_list_rows(*statement);
                        });
}

std::expected<SmartTotals, StoreError> smart_playlist_totals(ConnectionPool& pool,
                                                             const domain::SmartRules& rules,
                                                             const SmartClock& clock) {
    if (auto refused = refusal(rules))
        return std::unexpected(std::move(*refused));
    const SqlBuilder sql = totals_statement(rules, read_clock(clock));
    return ops::on_pool(
        pool, kPlaylistsReadFailed,
        [&](sqlite::Connection& connection) -> std::expected<SmartTotals, sqlite::Error> {
            auto statement = query::prepare_built(connection, sql);
            if (!statement)
                return std::unexpected(statement.error());
            auto row = sqlite::one_row(*statement, "the totals row",
                                       sqlite::columns<std::int64_t, std::int64_t>());
            if (!row)
                return std::unexpected(row.error());
            return SmartTotals{std::get<0>(*row), std::get<1>(*row)};
        });
}

std::expected<std::vector<std::optional<SmartTotals>>, StoreError> smart_totals_read_together(
    ConnectionPool& pool, std::span<const domain::SmartRules* const> documents,
    const SmartClock& clock) {
    for (const auto* rules : documents) {
        if (auto refused = refusal(*rules))
            return std::unexpected(std::move(*refused));
    }
    const std::int64_t now_ms = read_clock(clock);
    return ops::on_pool(
        pool, kPlaylistsReadFailed,
        [&](sqlite::Connection& connection)
            -> std::expected<std::vector<std::optional<SmartTotals>>, sqlite::Error> {
            std::vector<bool> together(documents.size(), false);
            bool any_together = false;
            for (std::size_t i = 0; i < documents.size(); ++i) {
                if (documents[i]->sort.limit || !smart::has_smart_conditions(*documents[i]))
                    continue;
                auto every = reads_every_track(connection, totals_statement(*documents[i], now_ms));
                if (!every)
                    return std::unexpected(every.error());
                together[i] = *every;
                any_together = any_together || *every;
            }
            // Those without a condition cost nothing more in a pass that runs anyway.
            std::vector<const domain::SmartRules*> shared;
            for (std::size_t i = 0; i < documents.size(); ++i) {
                if (any_together && !documents[i]->sort.limit &&
                    !smart::has_smart_conditions(*documents[i]))
                    together[i] = true;
                if (together[i])
                    shared.push_back(documents[i]);
            }
            std::vector<std::optional<SmartTotals>> out(documents.size());
            if (shared.empty())
                return out;
            SqlBuilder sql;
            smart::build_shared_totals_query(sql, shared, now_ms);
            auto statement = query::prepare_built(connection, sql);
            if (!statement)
                return std::unexpected(statement.error());
            auto row = statement->step();
            if (!row)
                return std::unexpected(row.error());
            if (!*row)
                return std::unexpected(sqlite::mismatch_error("the totals row"));
            int column = 0;
            for (std::size_t i = 0; i < documents.size(); ++i) {
                if (!together[i])
                    continue;
                auto tracks = statement->int64_at(column++);
                if (!tracks)
                    return std::unexpected(tracks.error());
                auto duration = statement->int64_at(column++);
                if (!duration)
                    return std::unexpected(duration.error());
                out[i] = SmartTotals{*tracks, *duration};
            }
            return out;
        });
}

std::expected<std::vector<SmartTotals>, StoreError> smart_playlists_totals(
    ConnectionPool& pool, std::span<const domain::SmartRules* const> documents,
    const SmartClock& clock) {
    const std::int64_t now_ms = read_clock(clock);
    const SmartClock pinned = [now_ms] { return now_ms; };
    auto together = smart_totals_read_together(pool, documents, pinned);
    if (!together)
        return std::unexpected(std::move(together.error()));
    std::vector<SmartTotals> out;
    out.reserve(documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if ((*together)[i]) {
            out.push_back(*(*together)[i]);
            continue;
        }
        auto own = smart_playlist_totals(pool, *documents[i], pinned);
        if (!own)
            return std::unexpected(std::move(own.error()));
        out.push_back(*own);
    }
    return out;
}

}  // namespace zuno::store
