// The condition of each kind of rule. Every fragment below is a fixed text chosen by a switch
// over the field and the operator; a value reaches the statement only through `push_bind`.
#include <optional>
#include <string>

#include "query/label_tracks_sql.hpp"
#include "smart/saturating.hpp"
#include "smart/smart_query.hpp"

namespace zuno::store::smart {

namespace {

using domain::Field;
using domain::Op;
using domain::Rule;

// The leading space matters, because the text is pushed straight after `t.id IN` or `t.id NOT IN`.
// The filter on `entity` keeps the id of some other kind of favorite from being taken for a track
// id.
constexpr std::string_view kTrackLikes =
    " (SELECT f.entity_id FROM favorites f WHERE f.entity = 'track')";
// Both heads stop in the middle of their WHERE clause, this one after `AND` and the genre one
// after `WHERE`. `push_subquery_condition` must therefore always add a test on the name before it
// closes the parenthesis.
const std::string kArtistHead =
    "SELECT ta.track_id FROM track_artists ta JOIN artists a ON a.id = ta.artist_id WHERE "
    "ta.role IN " +
    std::string(kSmartArtistRoles) + " AND";
constexpr std::string_view kGenreHead =
    "SELECT tg.track_id FROM track_genres tg JOIN genres g ON g.id = tg.genre_id WHERE";

// Expects a pattern whose literal part has already been through `escape_like_text`; the ESCAPE
// clause names the same backslash that function writes. `negation` is either empty or " NOT" with
// its own leading space.
void push_like(SqlBuilder& sql, std::string_view column, std::string_view negation,
               std::string pattern) {
    sql.push(column)
        .push(negation)
        .push(" LIKE ")
        .push_bind(std::move(pattern))
        .push(" ESCAPE '\\'");
}

// Any operator other than `Is` is passed on as the negative form, so there is no branch here that
// matches nothing.
void push_label_condition(SqlBuilder& sql, const Rule& rule) {
    query::push_label_track_ids(sql, rule.op == Op::Is, "l.id = ", rule_integer(rule));
}

// `IsSet` and `NotSet` are answered here because the COALESCE never yields NULL: the NULL tests of
// `push_number_condition` would be true of every track and of none. A stored 0 counts as unrated,
// just like a missing row.
void push_rating_condition(SqlBuilder& sql, const Rule& rule) {
    constexpr std::string_view column = "COALESCE(r.stars, 0)";
    if (rule.op == Op::IsSet)
        sql.push(column).push(" > 0");
    else if (rule.op == Op::NotSet)
        sql.push(column).push(" = 0");
    else
        push_number_condition(sql, column, 1, rule);
}

}  // namespace

// A missing value or one of another type reads as empty text instead of throwing. `Contains` then
// searches for `%%`, which every non-NULL column matches.
std::string rule_text(const Rule& rule) {
    if (rule.value) {
        if (const auto* text = std::get_if<std::string>(&*rule.value))
            return *text;
    }
    return {};
}

// Falls back to 0, which still takes part in the comparison: `Gt` without an integer value becomes
// `> 0`.
std::int64_t rule_integer(const Rule& rule) {
    if (rule.value) {
        if (const auto* n = std::get_if<std::int64_t>(&*rule.value))
            return *n;
    }
    return 0;
}

std::array<std::int64_t, 2> rule_range(const Rule& rule) {
    if (rule.value) {
        if (const auto* range = std::get_if<std::array<std::int64_t, 2>>(&*rule.value))
            return *range;
    }
    return {0, 0};
}

bool rule_flag(const Rule& rule) {
    if (rule.value) {
        if (const auto* flag = std::get_if<bool>(&*rule.value))
            return *flag;
    }
    return false;
}

// Makes the text match literally inside a LIKE pattern: `50%_a` becomes `50\%\_a`. The backslash
// is escaped too, or one typed by the user would swallow the character after it. Callers add their
// own `%` wildcards afterwards, since escaping those would turn them into plain characters.
std::string escape_like_text(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Negative operators accept a NULL column explicitly, because in SQL a comparison with NULL is
// neither true nor false and the track would drop out. The forms containing OR carry their own
// parentheses, as the caller joins fragments with AND and OR.
void push_text_condition(SqlBuilder& sql, std::string_view column, const Rule& rule) {
    switch (rule.op) {
        case Op::Is:
            // NOCASE folds only the ASCII letters, so accented letters must agree in case.
            sql.push(column).push(" = ").push_bind(rule_text(rule)).push(" COLLATE NOCASE");
            return;
        case Op::IsNot:
            sql.push("(")
                .push(column)
                .push(" IS NULL OR ")
                .push(column)
                .push(" <> ")
                .push_bind(rule_text(rule))
                .push(" COLLATE NOCASE)");
            return;
        case Op::Contains:
            push_like(sql, column, "", "%" + escape_like_text(rule_text(rule)) + "%");
            return;
        case Op::NotContains:
            sql.push("(").push(column).push(" IS NULL OR ");
            push_like(sql, column, " NOT", "%" + escape_like_text(rule_text(rule)) + "%");
            sql.push(")");
            return;
        case Op::StartsWith:
            push_like(sql, column, "", escape_like_text(rule_text(rule)) + "%");
            return;
        case Op::IsSet:
            // Empty text counts as not set, here and in the `NotSet` case below, so the two split
            // all rows between them.
            sql.push("(").push(column).push(" IS NOT NULL AND ").push(column).push(" <> '')");
            return;
        case Op::NotSet:
            sql.push("(").push(column).push(" IS NULL OR ").push(column).push(" = '')");
            return;
        default:
            // An operator that has no meaning for text matches nothing, and the constant keeps the
            // surrounding statement well formed.
            sql.push("0");
            return;
    }
}

// Tests membership in the set of track ids that `head` selects. For a genre `IsNot` "Rock" the
// result is `t.id NOT IN (... WHERE g.name = 'Rock' COLLATE NOCASE)`, with the name bound. A track
// without any genre is in no such set and so meets every negative rule.
void push_subquery_condition(SqlBuilder& sql, std::string_view head, std::string_view name_column,
                             const Rule& rule) {
    // A negative operator is its positive form under a negated membership, so that a track
    // with several artists or genres is excluded when any of them matches.
    Rule positive = rule;
    bool negated = true;
    switch (rule.op) {
        case Op::IsNot:
            positive.op = Op::Is;
            break;
        case Op::NotContains:
            positive.op = Op::Contains;
            break;
        case Op::NotSet:
            positive.op = Op::IsSet;
            break;
        default:
            negated = false;
            break;
    }
    sql.push(negated ? "t.id NOT IN (" : "t.id IN (").push(head).push(" ");
    // No NULL test is needed inside the subquery: `NULL <> ''` is not true, so a NULL name is left
    // out anyway. `NotSet` arrives here as `IsSet` and thus finds tracks with no non-empty name.
    if (positive.op == Op::IsSet)
        sql.push(name_column).push(" <> ''");
    else
        push_text_condition(sql, name_column, positive);
    sql.push(")");
}

// `scale` converts the rule's unit to the column's: with 1000, a rule value of 180 is compared as
// 180000. The column may be an expression, since it is only pasted as text.
void push_number_condition(SqlBuilder& sql, std::string_view column, std::int64_t scale,
                           const Rule& rule) {
    // Multiplication stops at the 64-bit limits, so an enormous rule value stays enormous instead
    // of wrapping to the other sign and reversing the comparison.
    const auto n = [&] { return saturating_mul(rule_integer(rule), scale); };
    switch (rule.op) {
        case Op::Is:
            // `IS` and `IS NOT` give a definite answer for NULL where `=` and `<>` would not. A
            // track with no year therefore fails `Is 1999` but passes `IsNot 1999`.
            sql.push(column).push(" IS ").push_bind(n());
            return;
        case Op::IsNot:
            sql.push(column).push(" IS NOT ").push_bind(n());
            return;
        case Op::Gt:
            sql.push(column).push(" > ").push_bind(n());
            return;
        case Op::Gte:
            sql.push(column).push(" >= ").push_bind(n());
            return;
        case Op::Lt:
            sql.push(column).push(" < ").push_bind(n());
            return;
        case Op::Lte:
            sql.push(column).push(" <= ").push_bind(n());
            return;
        case Op::Between: {
            // Both ends are included, and a range whose low end exceeds its high end matches
            // nothing.
            const auto [low, high] = rule_range(rule);
            sql.push(column)
                .push(" BETWEEN ")
                .push_bind(saturating_mul(low, scale))
                .push(" AND ")
                .push_bind(saturating_mul(high, scale));
            return;
        }
        case Op::IsSet:
            sql.push(column).push(" IS NOT NULL");
            return;
        case Op::NotSet:
            sql.push(column).push(" IS NULL");
            return;
        default:
            sql.push("0");
            return;
    }
}

void push_date_condition(SqlBuilder& sql, std::string_view column, const Rule& rule,
                         std::int64_t now_ms) {
    // The cutoff is counted in whole multiples of `kSmartDayMs` back from `now_ms`, not from
    // midnight. Saturation turns a huge number of days into a cutoff in the very distant past
    // rather than one wrapped into the future.
    const auto days_back = [&] {
        return saturating_sub(now_ms, saturating_mul(rule_integer(rule), kSmartDayMs));
    };
    switch (rule.op) {
        case Op::InLastDays:
            sql.push(column).push(" >= ").push_bind(days_back());
            return;
        case Op::NotInLastDays:
            // The exact complement of `InLastDays`: a date equal to the cutoff belongs to that
            // one, and a NULL date, such as that of a track never played, belongs here.
            sql.push("(")
                .push(column)
                .push(" IS NULL OR ")
                .push(column)
                .push(" < ")
                .push_bind(days_back())
                .push(")");
            return;
        case Op::Before:
            // Here the value is a point in time, not a number of days. `Before` leaves that
            // instant out and `After` takes it in, so the two with the same value never overlap
            // and leave no gap.
            sql.push(column).push(" < ").push_bind(rule_integer(rule));
            return;
        case Op::After:
            sql.push(column).push(" >= ").push_bind(rule_integer(rule));
            return;
        case Op::Between: {
            const auto [low, high] = rule_range(rule);
            sql.push(column).push(" BETWEEN ").push_bind(low).push(" AND ").push_bind(high);
            return;
        }
        case Op::IsSet:
            sql.push(column).push(" IS NOT NULL");
            return;
        case Op::NotSet:
            sql.push(column).push(" IS NULL");
            return;
        default:
            sql.push("0");
            return;
    }
}

namespace {

// Whether the number condition `push_number_condition` writes for the rule is true of 0.
bool number_condition_holds_at_zero(const Rule& rule) {
    // The column's scale can be ignored, as a positive factor changes neither the sign of `n` nor
    // whether it is 0. These cases must stay in step with `push_number_condition`; operators that
    // end there as the constant `0` end here as false.
    const std::int64_t n = rule_integer(rule);
    switch (rule.op) {
        case Op::Is:
            return n == 0;
        case Op::IsNot:
            return n != 0;
        case Op::Gt:
            return n < 0;
        case Op::Gte:
            return n <= 0;
        case Op::Lt:
            return n > 0;
        case Op::Lte:
            return n >= 0;
        case Op::Between: {
            const auto [low, high] = rule_range(rule);
            return low <= 0 && 0 <= high;
        }
        default:
            return false;
    }
}

}  // namespace

// Tells whether a track without a row in the ratings or statistics table is sure to fail the rule.
// `smart_driver` relies on it to start from that table, so a wrong true would silently lose
// matches, while a wrong false costs only speed. Rating `Gte 3` gives true, since 0 fails it;
// rating `Lte 2` gives false, since unrated tracks pass.
bool rule_needs_joined_row(const Rule& rule) {
    switch (rule.field) {
        case Field::Rating:
            // The unrated track reads as 0 (no ratings row, or a stored 0).
            if (rule.op == Op::IsSet)
                return true;
            if (rule.op == Op::NotSet)
                return false;
            return !number_condition_holds_at_zero(rule);
        case Field::PlayCount:
        case Field::SkipCount:
            // COALESCE(..., 0) IS NOT NULL and IS NULL: never and always true.
            if (rule.op == Op::IsSet || rule.op == Op::NotSet)
                return rule.op == Op::NotSet;
            return !number_condition_holds_at_zero(rule);
        case Field::LastPlayed:
            // Without a statistics row the column is NULL, which only these two accept.
            return rule.op != Op::NotInLastDays && rule.op != Op::NotSet;
        default:
            return false;
    }
}

// Writes one condition over the aliases `t`, `r`, `aa` and `pc`. The statement must already join
// whichever of them the field uses; `note_field` holds the matching list, so a field that moves to
// another alias has to change in both places.
void compile_rule_condition(SqlBuilder& sql, const Rule& rule, std::int64_t now_ms) {
    switch (rule.field) {
        case Field::Title:
            push_text_condition(sql, "t.title", rule);
            return;
        case Field::Artist:
            push_subquery_condition(sql, kArtistHead, "a.name", rule);
            return;
        case Field::Album:
            push_text_condition(sql, "t.album_title", rule);
            return;
        case Field::AlbumArtist:
            push_text_condition(sql, "aa.name", rule);
            return;
        case Field::Genre:
            push_subquery_condition(sql, kGenreHead, "g.name", rule);
            return;
        case Field::Path:
            // The path below the library folder: a rule never reads the absolute path out.
            push_text_condition(sql, "t.rel_path", rule);
            return;
        case Field::Format:
            push_text_condition(sql, "t.codec", rule);
            return;
        case Field::Lossless:
            // Only the flag decides and the operator is not looked at. A track whose codec is NULL
            // counts as not lossless.
            if (rule_flag(rule))
                sql.push("t.codec IN ").push(kLosslessCodecs);
            else
                sql.push("(t.codec IS NULL OR t.codec NOT IN ").push(kLosslessCodecs).push(")");
            return;
        case Field::Year:
            push_number_condition(sql, "t.year", 1, rule);
            return;
        case Field::Duration:
            push_number_condition(sql, "t.duration_ms", 1000, rule);
            return;
        case Field::Bitrate:
            push_number_condition(sql, "t.bitrate_kbps", 1, rule);
            return;
        case Field::SampleRate:
            push_number_condition(sql, "t.sample_rate_hz", 1, rule);
            return;
        case Field::Rating:
            push_rating_condition(sql, rule);
            return;
        case Field::PlayCount:
            // A track with no statistics row reads as 0, so `Is 0` finds the tracks never played.
            push_number_condition(sql, "COALESCE(pc.play_count, 0)", 1, rule);
            return;
        case Field::SkipCount:
            push_number_condition(sql, "COALESCE(pc.skip_count, 0)", 1, rule);
            return;
        case Field::Added:
            push_date_condition(sql, "t.added_at", rule, now_ms);
            return;
        case Field::LastPlayed:
            push_date_condition(sql, "pc.last_played_at", rule, now_ms);
            return;
        case Field::Liked:
            sql.push(rule_flag(rule) ? "t.id IN" : "t.id NOT IN").push(kTrackLikes);
            return;
        case Field::Label:
            push_label_condition(sql, rule);
            return;
        case Field::Root:
            // Every operator other than `Is` is treated as its negation.
            sql.push(rule.op == Op::Is ? "t.root_id = " : "t.root_id <> ")
                .push_bind(rule_integer(rule));
            return;
    }
    sql.push("0");
}

}  // namespace zuno::store::smart
