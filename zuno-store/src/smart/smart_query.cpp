// The head, joins, presence filter and combined conditions of a smart playlist's query, and the
// order of each smart sort.
#include "smart/smart_query.hpp"

#include <algorithm>
#include <string>

#include "zuno/store/track_query.hpp"

namespace zuno::store::smart {

namespace {

using domain::Field;
using domain::Group;
using domain::Match;
using domain::Node;
using domain::Rule;
using domain::SortBy;

// The tie-breakers of the two play orders are ascending whatever the direction.
constexpr std::string_view kPlayTies = ", t.title COLLATE NOCASE ASC, t.id ASC";

// One flag per optional join, so a table is joined once however many rules need it.
// `build_smart_query` clears a flag again when that table already drives the query.
struct SmartJoins {
    bool ratings = false;
    bool album_artist = false;
    bool play_stats = false;
};

// Has to name every field whose condition in `compile_rule_condition` uses `r`, `aa` or `pc`; a
// field forgotten here would leave the statement with an unknown alias. Artist and genre rules
// bring their own subquery and need no join.
void note_field(SmartJoins& joins, Field field) {
    switch (field) {
        case Field::Rating:
            joins.ratings = true;
            break;
        case Field::AlbumArtist:
            joins.album_artist = true;
            break;
        case Field::PlayCount:
        case Field::SkipCount:
        case Field::LastPlayed:
            joins.play_stats = true;
            break;
        default:
            break;
    }
}

SmartJoins joins_needed(const domain::SmartRules& rules, bool row_columns) {
    // The values follow the order of the members: ratings and album artist are wanted by the row
    // columns, while play statistics are joined only for a sort or a rule.
    SmartJoins joins{row_columns, row_columns, false};
    const SortBy by = rules.sort.by;
    joins.ratings = joins.ratings || by == SortBy::Rating;
    joins.play_stats = by == SortBy::PlayCount || by == SortBy::LastPlayed;
    for (const Node& node : rules.rules) {
        if (const auto* rule = std::get_if<Rule>(&node)) {
            note_field(joins, rule->field);
        } else {
            for (const Rule& inner : std::get<Group>(node).rules)
                note_field(joins, inner.field);
        }
    }
    return joins;
}

std::string_view smart_separator(Match match) {
    return match == Match::Any ? " OR " : " AND ";
}

// An empty group puts no constraint on the tracks. It has to be skipped, because its text would be
// `()`, which is not valid SQL.
bool is_empty_group(const Node& node) {
    const auto* group = std::get_if<Group>(&node);
    return group != nullptr && group->rules.empty();
}

// LEFT JOIN keeps the tracks that have no matching row, whose columns then read as NULL. The
// artists join depends on `al`, so the album join has to come first.
void push_smart_joins(SqlBuilder& sql, const SmartJoins& joins) {
    if (joins.ratings)
        sql.push(" LEFT JOIN ratings r ON r.track_id = t.id");
    if (joins.album_artist)
        sql.push(
            " LEFT JOIN albums al ON al.id = t.album_id"
            " LEFT JOIN artists aa ON aa.id = al.album_artist_id");
    if (joins.play_stats)
        sql.push(" LEFT JOIN track_play_stats pc ON pc.track_id = t.id");
}

}  // namespace

// The two play orders have no counterpart here and would come out as `Artist`;
// `smart_playlist_order` handles them before it calls this.
domain::TrackSortDto smart_track_sort(SortBy by) {
    switch (by) {
        case SortBy::Album:
            return domain::TrackSortDto::Album;
        case SortBy::Title:
            return domain::TrackSortDto::Title;
        case SortBy::Year:
            return domain::TrackSortDto::Year;
        case SortBy::Duration:
            return domain::TrackSortDto::Duration;
        case SortBy::Added:
            return domain::TrackSortDto::Added;
        case SortBy::Rating:
            return domain::TrackSortDto::Rating;
        default:
            return domain::TrackSortDto::Artist;
    }
}

bool has_smart_conditions(const domain::SmartRules& rules) {
    return std::any_of(rules.rules.begin(), rules.rules.end(),
                       [](const Node& node) { return !is_empty_group(node); });
}

void build_smart_query(SqlBuilder& sql, std::string_view select_list,
                       const domain::SmartRules& rules, std::int64_t now_ms, bool row_columns) {
    build_smart_query(sql, select_list, rules, now_ms, row_columns, SmartAccess{});
}

// Takes the first separator's place with an opening parenthesis, so the whole is bracketed only if
// something was written. All of A and an Any group of B and C gives `(A AND (B OR C))`. Without
// the outer pair, an OR between entries would escape the presence filter that the caller puts
// before it with AND.
void push_smart_condition(SqlBuilder& sql, const domain::SmartRules& rules, std::int64_t now_ms) {
    bool first = true;
    for (const Node& node : rules.rules) {
        if (is_empty_group(node))
            continue;
        sql.push(first ? "(" : smart_separator(rules.match));
        first = false;
        if (const auto* rule = std::get_if<Rule>(&node)) {
            compile_rule_condition(sql, *rule, now_ms);
            continue;
        }
        const Group& group = std::get<Group>(node);
        sql.push("(");
        for (std::size_t i = 0; i < group.rules.size(); ++i) {
            if (i > 0)
                sql.push(smart_separator(group.match));
            compile_rule_condition(sql, group.rules[i], now_ms);
        }
        sql.push(")");
    }
    if (!first)
        sql.push(")");
}

void build_smart_query(SqlBuilder& sql, std::string_view select_list,
                       const domain::SmartRules& rules, std::int64_t now_ms, bool row_columns,
                       SmartTrackScan scan) {
    build_smart_query(sql, select_list, rules, now_ms, row_columns,
                      SmartAccess{.scan = scan, .driver = smart_driver(rules, scan), .index = {}});
}

// A caller that adds an ORDER BY must write it for the same `access.driver`, since that decides
// how the play count may be named.
void build_smart_query(SqlBuilder& sql, std::string_view select_list,
                       const domain::SmartRules& rules, std::int64_t now_ms, bool row_columns,
                       const SmartAccess& access) {
    SmartJoins joins = joins_needed(rules, row_columns);
    sql.push("SELECT ").push(select_list).push(" FROM ");
    // CROSS JOIN keeps the narrow table outside: each of its rows looks its track up by id.
    switch (access.driver) {
        case SmartDriver::Ratings:
            sql.push("ratings r CROSS JOIN tracks t ON t.id = r.track_id");
            // The table is already in the FROM clause under this alias, and joining it again would
            // make `r` ambiguous. Tracks without a ratings row drop out here, which is right only
            // because `smart_driver` found a rule they cannot meet.
            joins.ratings = false;
            break;
        case SmartDriver::PlayStats:
            sql.push("track_play_stats pc CROSS JOIN tracks t ON t.id = pc.track_id");
            joins.play_stats = false;
            break;
        case SmartDriver::Tracks:
            sql.push("tracks t");
            // A named index takes precedence over the scan kind. `INDEXED BY` makes SQLite fail
            // rather than pick another index, and `NOT INDEXED` stops it from using any; with
            // neither, the planner decides.
            if (!access.index.empty())
                sql.push(" INDEXED BY ").push(access.index);
            else if (access.scan == SmartTrackScan::Table)
                sql.push(" NOT INDEXED");
            break;
    }
    push_smart_joins(sql, joins);
    sql.push(kSmartPresenceFilter);
    if (has_smart_conditions(rules)) {
        sql.push(" AND ");
        push_smart_condition(sql, rules, now_ms);
    }
}

// Collects the rules that every match has to meet. All of A, an Any group of B and C, and an All
// group of D and E gives A, D and E. The pointers refer into `rules`, which must outlive them
// unchanged.
std::vector<const Rule*> smart_conjuncts(const domain::SmartRules& rules) {
    std::vector<const Node*> entries;
    for (const Node& node : rules.rules)
        if (!is_empty_group(node))
            entries.push_back(&node);
    std::vector<const Rule*> out;
    // A single non-empty entry is binding even under `Any`, as there is no alternative to it. The
    // same holds below for a group of one rule.
    if (rules.match != Match::All && entries.size() != 1)
        return out;
    for (const Node* node : entries) {
        if (const auto* rule = std::get_if<Rule>(node)) {
            out.push_back(rule);
            continue;
        }
        const Group& group = std::get<Group>(*node);
        if (group.match == Match::All || group.rules.size() == 1)
            for (const Rule& inner : group.rules)
                out.push_back(&inner);
    }
    return out;
}

// One binding rule that needs the joined row is enough, because a track without the row fails the
// whole document. Ratings win at once, whatever the scan kind; play statistics drive only a
// `Table` scan, so with the planner's choice the track table stays outside.
SmartDriver smart_driver(const domain::SmartRules& rules, SmartTrackScan scan) {
    bool plays = false;
    for (const Rule* rule : smart_conjuncts(rules)) {
        if (!rule_needs_joined_row(*rule))
            continue;
        if (rule->field == Field::Rating)
            return SmartDriver::Ratings;
        plays = true;
    }
    return plays && scan == SmartTrackScan::Table ? SmartDriver::PlayStats : SmartDriver::Tracks;
}

void build_shared_totals_query(SqlBuilder& sql,
                               std::span<const domain::SmartRules* const> documents,
                               std::int64_t now_ms) {
    // The union of what all documents need, so each table is joined once for the whole pass.
    // Limits are not applied here; callers have to leave limited documents out.
    SmartJoins joins;
    for (const auto* rules : documents) {
        const SmartJoins needed = joins_needed(*rules, false);
        joins.ratings = joins.ratings || needed.ratings;
        joins.album_artist = joins.album_artist || needed.album_artist;
        joins.play_stats = joins.play_stats || needed.play_stats;
    }
    // Each document's condition is evaluated once per track, in a subquery the LIMIT keeps from
    // being merged into the sums.
    sql.push("SELECT ");
    for (std::size_t i = 0; i < documents.size(); ++i) {
        // Each document gets a 0 or 1 column, `m0`, `m1` and so on, whose sum is its count. Flags
        // 1, 0, 1 over durations 100, 200 and NULL give 2 tracks and a duration of 100, since SUM
        // skips NULL.
        const std::string m = "m" + std::to_string(i);
        sql.push(i > 0 ? ", " : "")
            .push("COALESCE(SUM(")
            .push(m)
            .push("), 0), COALESCE(SUM(")
            .push(m)
            .push(" * d), 0)");
    }
    sql.push(" FROM (SELECT t.duration_ms AS d");
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const auto& rules = *documents[i];
        sql.push(", ");
        if (has_smart_conditions(rules)) {
            // CASE also turns a condition that comes out as NULL into 0, the same outcome as in a
            // WHERE clause.
            sql.push("CASE WHEN ");
            push_smart_condition(sql, rules, now_ms);
            sql.push(" THEN 1 ELSE 0 END");
        } else {
            sql.push("1");
        }
        sql.push(" AS m").push(std::to_string(i));
    }
    sql.push(" FROM tracks t NOT INDEXED");
    push_smart_joins(sql, joins);
    // In SQLite a negative limit means no limit, so no track is cut off.
    sql.push(kSmartPresenceFilter).push(" LIMIT -1)");
}

std::string smart_playlist_order(SortBy by, domain::SortDirection dir, SmartDriver driver) {
    // With the statistics table outside, there is no missing row to read as 0. The bare column,
    // unlike the COALESCE expression, can take its order from a plain index on it.
    if (driver == SmartDriver::PlayStats && by == SortBy::PlayCount)
        return std::string("pc.play_count ")
            .append(dir == domain::SortDirection::Desc ? "DESC" : "ASC")
            .append(kPlayTies);
    return smart_playlist_order(by, dir);
}

std::string smart_playlist_order(SortBy by, domain::SortDirection dir) {
    const bool desc = dir == domain::SortDirection::Desc;
    const std::string_view d = desc ? "DESC" : "ASC";
    switch (by) {
        case SortBy::PlayCount:
            return std::string("COALESCE(pc.play_count, 0) ").append(d).append(kPlayTies);
        case SortBy::LastPlayed:
            // SQLite sorts NULL below every value, so tracks never played come last in descending
            // order and first in ascending order.
            return std::string("pc.last_played_at ").append(d).append(kPlayTies);
        default:
            return push_order_by(smart_track_sort(by),
                                 desc ? domain::SortDirDto::Desc : domain::SortDirDto::Asc,
                                 SearchPlanKind::None);
    }
}

}  // namespace zuno::store::smart
