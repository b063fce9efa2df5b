#pragma once
// A smart-rule document as one SQL query over the library: the head (select list, tracks and
// the joins the document needs), the presence filter, and one condition per rule, joined as the
// document's groups say. The SQL text depends only on the document's shape (match, nesting,
// fields, operators, value kinds, sort) and, in the forms that choose how the tracks are read, on
// which table or index that is; every value is a bound parameter (texts as text, numbers and
// dates as 64-bit integers), and every fragment is a fixed text of this module.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/smart_rules.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/sql_builder.hpp"

namespace zuno::store::smart {

// "SELECT <select_list> FROM tracks t" with the joins, the presence filter and the conditions;
// the caller appends the order, limit and offset. `row_columns` asks for the ratings and album
// artist joins that the list-row columns read. Cannot fail: a rule that does not fit its field
// gets a neutral condition ("0", an empty text or the number 0). This form reads the tracks as
// the planner chooses, from the track table.
void build_smart_query(SqlBuilder& sql, std::string_view select_list,
                       const domain::SmartRules& rules, std::int64_t now_ms, bool row_columns);

// How the tracks are read: as the planner chooses, or the table in turn ("NOT INDEXED"), for a
// statement whose order no index gives or that must look at every present track anyway. Seeking
// each row of the table from a present-rows index in another order costs far more than reading
// the table once. The rows are the same either way.
enum class SmartTrackScan : std::uint8_t { Planner, Table };

// Where the tracks are read from. A document that holds, among the conditions every match must
// meet, one that no track without a ratings row (or without a play-statistics row) can meet
// reads that narrower table first and looks each of its tracks up by id, rather than every track:
// the rows are the same, as the missing row would have failed the condition.
enum class SmartDriver : std::uint8_t { Tracks, Ratings, PlayStats };

struct SmartAccess {
    SmartTrackScan scan = SmartTrackScan::Planner;
    SmartDriver driver = SmartDriver::Tracks;
    // A present-rows index the tracks are read through ("INDEXED BY"), for the driver `Tracks`
    // only; empty for none.
    std::string_view index;
};

// The statement with the scan asked for and the driver the document allows
// (`smart_driver(rules, scan)`).
void build_smart_query(SqlBuilder& sql, std::string_view select_list,
                       const domain::SmartRules& rules, std::int64_t now_ms, bool row_columns,
                       SmartTrackScan scan);

void build_smart_query(SqlBuilder& sql, std::string_view select_list,
                       const domain::SmartRules& rules, std::int64_t now_ms, bool row_columns,
                       const SmartAccess& access);

// The driver for a statement with this scan: ratings or play statistics when a condition every
// match meets needs their row. A statement the planner may order by walking an index (`Planner`)
// is driven by the ratings only, so that a walk which stops early stays open to it.
SmartDriver smart_driver(const domain::SmartRules& rules, SmartTrackScan scan);

// Whether the rule is false for every track without its ratings or play-statistics row.
bool rule_needs_joined_row(const domain::Rule& rule);

// The rules every match must meet: the top-level rules of an all-document (or of a document of
// one entry), with those of its all-groups (or groups of one rule).
std::vector<const domain::Rule*> smart_conjuncts(const domain::SmartRules& rules);

// The scan for a statement ordered by the document's sort: the table in turn for the orders no
// index gives (the whole match is sorted whichever way the tracks are read), else the planner's.
inline SmartTrackScan scan_for_order(domain::SortBy by) {
    return by == domain::SortBy::Rating || by == domain::SortBy::PlayCount ||
                   by == domain::SortBy::LastPlayed
               ? SmartTrackScan::Table
               : SmartTrackScan::Planner;
}

// Whether the document has a condition at all (empty groups count as none).
bool has_smart_conditions(const domain::SmartRules& rules);

// The document's conditions as one parenthesised expression, as `build_smart_query` writes them
// after the presence filter; nothing for a document without a condition.
void push_smart_condition(SqlBuilder& sql, const domain::SmartRules& rules, std::int64_t now_ms);

// One pass over the present tracks giving, for each document in turn, two columns: the count of
// its matches and the sum of their durations (0 without a match), as the totals query of that
// document alone would, for documents without a limit. The joins are those every document needs
// together; each is one row per track at most, so no track is counted twice.
void build_shared_totals_query(SqlBuilder& sql,
                               std::span<const domain::SmartRules* const> documents,
                               std::int64_t now_ms);

// The condition of one rule, dispatched on its field.
void compile_rule_condition(SqlBuilder& sql, const domain::Rule& rule, std::int64_t now_ms);

// The text operators on one column.
void push_text_condition(SqlBuilder& sql, std::string_view column, const domain::Rule& rule);
// The artist and genre form: membership of the track in a set selected by a name condition.
void push_subquery_condition(SqlBuilder& sql, std::string_view head, std::string_view name_column,
                             const domain::Rule& rule);
// The number operators; `scale` multiplies every bound number, saturating.
void push_number_condition(SqlBuilder& sql, std::string_view column, std::int64_t scale,
                           const domain::Rule& rule);
// The date operators; "in the last N days" counts back from `now_ms`, saturating.
void push_date_condition(SqlBuilder& sql, std::string_view column, const domain::Rule& rule,
                         std::int64_t now_ms);

// A rule's value as the conditions read it: a value of another shape reads as the empty text,
// the number 0, the range [0, 0] or false.
std::string rule_text(const domain::Rule& rule);
std::int64_t rule_integer(const domain::Rule& rule);
std::array<std::int64_t, 2> rule_range(const domain::Rule& rule);
bool rule_flag(const domain::Rule& rule);

// The codecs a lossless rule names, as the SQL list its condition tests.
inline constexpr std::string_view kLosslessCodecs = "('flac', 'alac', 'ape', 'pcm', 'wavpack')";
// The roles an artist rule reads, as the SQL list its condition tests.
inline constexpr std::string_view kSmartArtistRoles = "('main', 'feat')";
// A day of "in the last N days".
inline constexpr std::int64_t kSmartDayMs = 86'400'000;

// The track-list sort whose order a smart sort other than the two play orders shares.
domain::TrackSortDto smart_track_sort(domain::SortBy by);

// The window of matches asked for, cut to the rules' limit and the largest size; nothing when
// the offset stands at or past the limit. A negative offset counts as 0, a count below 1 as 1.
struct SmartWindow {
    std::int64_t offset = 0;
    std::int64_t size = 0;
};
std::optional<SmartWindow> smart_window(const domain::SmartRules& rules, std::int64_t offset,
                                        std::int64_t count, std::int64_t largest);

// A backslash before every "%", "_" and "\": nothing else changes (no trimming), so the text is
// matched literally by LIKE ... ESCAPE '\'.
std::string escape_like_text(std::string_view text);

// The text after " ORDER BY " for a smart playlist's sort.
std::string smart_playlist_order(domain::SortBy by, domain::SortDirection dir);

// The same order for a statement with this driver: read from the play statistics, the play
// count is the column itself (it is never NULL there), which its index gives.
std::string smart_playlist_order(domain::SortBy by, domain::SortDirection dir, SmartDriver driver);

// The presence filter: the predicate of the present-rows partial indexes, so that an indexed
// order can walk the index.
inline constexpr std::string_view kSmartPresenceFilter =
    " WHERE +t.missing_since IS NULL AND +t.root_offline = 0";

}  // namespace zuno::store::smart
