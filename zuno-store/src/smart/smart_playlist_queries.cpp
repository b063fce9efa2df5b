/*
 * Reads a smart playlist's matches as a window of ids or of list rows, and its totals as a track
 * count and summed duration. Each entry point validates the rules first, takes the time once,
 * builds a statement through the functions of `smart_query.hpp`, and runs it on a pooled
 * connection. Totals for several documents go through two stages: those whose own statement would
 * read the whole track table share one pass, and the rest are read one by one. The driving table
 * chosen for a statement must also be the one its order is written for, so both come from the same
 * `SmartAccess`.
 */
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

namespace smart {

// Cuts a requested window to the rules' limit and to `largest`. With a limit of 100, offset 90 and
// count 50 give a size of 10; offset 100 gives no window, and callers then return an empty list
// without a query.
std::optional<SmartWindow> smart_window(const domain::SmartRules& rules, std::int64_t offset,
                                        std::int64_t count, std::int64_t largest) {
    offset = std::max<std::int64_t>(offset, 0);
    const std::int64_t cap = rules.sort.limit ? static_cast<std::int64_t>(*rules.sort.limit)
                                              : std::numeric_limits<std::int64_t>::max();
    if (offset >= cap)
        return std::nullopt;
    // A count of zero or less is raised to 1, so the size is at least 1 whenever `largest` is. The
    // subtraction cannot overflow, because `offset` is already known to lie between 0 and `cap`.
    const std::int64_t size = std::min({std::max<std::int64_t>(count, 1), cap - offset, largest});
    return SmartWindow{offset, size};
}

}  // namespace smart

namespace {

using smart::smart_window;
using smart::SmartWindow;

constexpr std::string_view kPlaylistsReadFailed = "DB_PLAYLISTS_READ_FAILED";

// An empty clock means the system's time; callers that need several reads to agree pass one that
// returns a fixed value.
std::int64_t read_clock(const SmartClock& clock) {
    return clock ? clock() : ops::now_unix_ms();
}

std::optional<StoreError> refusal(const domain::SmartRules& rules) {
    if (auto valid = domain::validate_rules(rules); !valid)
        return StoreError::rules(valid.error());
    return std::nullopt;
}

// The order is written for `access.driver`, because it may name a column of the statistics table
// that this driver puts in the FROM clause. Size and offset are bound last, after the values of
// the rules, matching their place in the text.
SqlBuilder window_statement(const domain::SmartRules& rules, std::string_view select_list,
                            bool row_columns, const SmartWindow& window, std::int64_t now_ms) {
    const auto scan = smart::scan_for_order(rules.sort.by);
    const smart::SmartAccess access{
        .scan = scan, .driver = smart::smart_driver(rules, scan), .index = {}};
    SqlBuilder sql;
    smart::build_smart_query(sql, select_list, rules, now_ms, row_columns, access);
    sql.push(" ORDER BY ")
        .push(smart::smart_playlist_order(rules.sort.by, rules.sort.dir, access.driver))
        .push(" LIMIT ")
        .push_bind(window.size)
        .push(" OFFSET ")
        .push_bind(window.offset);
    return sql;
}

// The present-rows indexes that lead with a rule's column, and the rules whose condition is a
// range of that column.
std::string_view range_index(const domain::Rule& rule) {
    using domain::Field;
    using domain::Op;
    // Only operators that select one unbroken stretch of the index count as a range. `IsNot` is
    // missing since it accepts nearly everything on both sides, and `NotInLastDays` is missing
    // below since it also accepts NULL.
    const bool number_range = rule.op == Op::Is || rule.op == Op::Gt || rule.op == Op::Gte ||
                              rule.op == Op::Lt || rule.op == Op::Lte || rule.op == Op::Between;
    const bool date_range = rule.op == Op::InLastDays || rule.op == Op::Before ||
                            rule.op == Op::After || rule.op == Op::Between;
    switch (rule.field) {
        case Field::Added:
            return date_range ? "idx_tracks_present_added" : "";
        case Field::Year:
            return number_range ? "idx_tracks_present_year" : "";
        case Field::Duration:
            return number_range ? "idx_tracks_present_duration" : "";
        default:
            return "";
    }
}

// Past this many tracks in a range, reading the table in turn costs less than looking each
// track of the range up from the index.
constexpr std::int64_t kRangeProbeRows = 16'384;

// The index of the narrowest range among the rules every match meets, when it holds fewer than
// `kRangeProbeRows` present tracks, counted in the index alone (and at most that many entries
// read); none otherwise, or when a count fails (the statement then reads the table).
std::string_view probed_range_index(sqlite::Connection& connection, const domain::SmartRules& rules,
                                    std::int64_t now_ms) {
    std::string_view best;
    // Starting at the ceiling lets the single `<` below do both tests. A range that fills the
    // inner LIMIT counts 16,384, which is not less than 16,384, so it is never chosen; between
    // equal counts the earlier rule wins.
    std::int64_t fewest = kRangeProbeRows;
    for (const auto* rule : smart::smart_conjuncts(rules)) {
        const auto index = range_index(*rule);
        if (index.empty())
            continue;
        // The probe names no table but `tracks t`, so it works only for fields whose condition
        // uses `t` columns alone, as the three in `range_index` do. The LIMIT sits in the inner
        // select so that counting stops early.
        SqlBuilder sql("SELECT COUNT(*) FROM (SELECT 1 FROM tracks t INDEXED BY ");
        sql.push(index).push(smart::kSmartPresenceFilter).push(" AND ");
        smart::compile_rule_condition(sql, *rule, now_ms);
        sql.push(" LIMIT ").push_bind(kRangeProbeRows).push(")");
        auto statement = query::prepare_built(connection, sql);
        // A failed probe is passed over rather than reported, as the index affects only the speed
        // of the totals and not their result.
        if (!statement)
            continue;
        auto count = sqlite::one_value<std::int64_t>(*statement, "the range count");
        if (count && *count < fewest) {
            fewest = *count;
            best = index;
        }
    }
    return best;
}

// The totals of one document. Without a condition, the count and the sum come from a
// present-rows index alone. With one, the tracks are read from the narrower table a condition
// needs, else through the index of a narrow range a condition bounds, else every present track
// in turn.
SqlBuilder totals_statement(sqlite::Connection& connection, const domain::SmartRules& rules,
                            std::int64_t now_ms) {
    const bool conditions = smart::has_smart_conditions(rules);
    smart::SmartAccess access;
    // With conditions the track table is read without an index unless a probe finds one. Without
    // conditions the choice is left to SQLite, which may then answer from an index.
    access.scan = conditions ? smart::SmartTrackScan::Table : smart::SmartTrackScan::Planner;
    access.driver = smart::smart_driver(rules, access.scan);
    // An index is of use only when `tracks` is the outer table; with another driver each track is
    // looked up by id, so the probes are not run.
    if (conditions && access.driver == smart::SmartDriver::Tracks)
        access.index = probed_range_index(connection, rules, now_ms);
    // SUM over no rows is NULL, hence the COALESCE. A track with a NULL duration still counts as a
    // track and adds nothing to the sum.
    SqlBuilder sql("SELECT COUNT(*), COALESCE(SUM(d), 0) FROM (");
    smart::build_smart_query(sql, "t.duration_ms AS d", rules, now_ms, false, access);
    // The order is written only when a limit makes it matter: without one, all matches are summed
    // and sorting them would be wasted work.
    if (rules.sort.limit) {
        // Exactly the first N matches in playlist order are counted and summed.
        sql.push(" ORDER BY ")
            .push(smart::smart_playlist_order(rules.sort.by, rules.sort.dir, access.driver))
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
                               // The comparison is exact on purpose: a scan through an index has
                               // more text after the alias and does not count. It depends on the
                               // alias `t` and on SQLite's wording, so renaming the alias would
                               // make every document look cheap.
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
    // The window is cut to `kSmartIdsWindowMax` however many ids are asked for, so a caller may
    // get fewer than `count` even when more matches follow.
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
    // Passing true for `row_columns` joins ratings, albums and album artists even when no rule
    // uses them, because the list columns are selected along with the track.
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
    // Read once and before the connection is taken, so the range probes and the final statement
    // use the same date cutoffs.
    const std::int64_t now_ms = read_clock(clock);
    return ops::on_pool(
        pool, kPlaylistsReadFailed,
        [&](sqlite::Connection& connection) -> std::expected<SmartTotals, sqlite::Error> {
            const SqlBuilder sql = totals_statement(connection, rules, now_ms);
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

// Returns one entry per document, in the given order. An empty entry means that the document was
// not part of the shared pass and must be read on its own, not that it has no matches. One invalid
// document refuses the whole call.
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
                // A limited document needs its own order and cut, which a shared pass cannot give.
                // A document without conditions is left for the second loop, as it is never a
                // reason to start a pass.
                if (documents[i]->sort.limit || !smart::has_smart_conditions(*documents[i]))
                    continue;
                // Builds the very statement the document would run alone, range probes included,
                // so the decision rests on its real cost.
                auto every = reads_every_track(connection,
                                               totals_statement(connection, *documents[i], now_ms));
                if (!every)
                    return std::unexpected(every.error());
                together[i] = *every;
                any_together = any_together || *every;
            }
            // Those without a condition cost nothing more in a pass that runs anyway.
            std::vector<const domain::SmartRules*> shared;
            // This has to be a second loop: `any_together` is final only once every document has
            // been looked at, and a document without conditions may come before the one that
            // starts the pass.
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
            // An aggregate without GROUP BY yields one row even for an empty table, so a missing
            // row is an error and not a total of zero.
            if (!*row)
                return std::unexpected(sqlite::mismatch_error("the totals row"));
            // The row holds two columns for each shared document and none for the others, so the
            // column counter advances apart from `i`. If documents 0 and 2 are shared, columns 0
            // and 1 belong to document 0 and columns 2 and 3 to document 2.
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

// Gives every document a total, in input order, by filling the gaps of the shared pass with single
// reads. The first failure ends the call, and totals already read are dropped.
std::expected<std::vector<SmartTotals>, StoreError> smart_playlists_totals(
    ConnectionPool& pool, std::span<const domain::SmartRules* const> documents,
    const SmartClock& clock) {
    const std::int64_t now_ms = read_clock(clock);
    // Both stages get the same fixed time. Otherwise a track near a date cutoff could be judged by
    // different cutoffs in two documents of one answer.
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
