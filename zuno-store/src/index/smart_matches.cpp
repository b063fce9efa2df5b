/*
 * Answers smart rules from the snapshot in memory, as totals, a count or a page of track ids. Each
 * condition becomes a mask with one flag for each present track, the masks are joined by AND or
 * OR, and the flagged places are then put in playlist order and cut to the limit or page where one
 * applies. The three entry points first make sure that all conditions are of a kind handled here
 * and that the snapshot's parts list the same tracks, since places from one part are used as
 * indexes into another. An empty optional means that the index has no answer, which is different
 * from an answer without tracks.
 */
#include "index/smart_matches.hpp"

#include <algorithm>
#include <limits>

#include "index/like_text.hpp"
#include "index/nocase_order.hpp"
#include "smart/saturating.hpp"
#include "smart/smart_query.hpp"

namespace zuno::store::index {
namespace {

using domain::Field;
using domain::Group;
using domain::Match;
using domain::Node;
using domain::Op;
using domain::Rule;
using domain::SortBy;

// One flag a present track, by place: whether it meets the condition.
using Mask = std::vector<std::uint8_t>;

// Beyond this a LIKE pattern nears SQLite's limit on them: the statement answers.
constexpr std::size_t kLongestPatternText = 10'000;

// Whether a LIKE condition's text stays within what the folded comparison answers: a NUL byte
// would end the statement's pattern early.
bool pattern_fits(const Rule& rule) {
    // These three operators compare by LIKE; the others on a text field take a text of any length
    // or content.
    const bool pattern =
        rule.op == Op::Contains || rule.op == Op::NotContains || rule.op == Op::StartsWith;
    const std::string text = smart::rule_text(rule);
    return !pattern || (text.find('\0') == std::string::npos && text.size() <= kLongestPatternText);
}

// The fields accepted here must each have a case in `rule_mask`. One accepted without a case would
// match no track at all, where a refusal here makes the entry points return nothing.
bool index_answers_rule(const Rule& rule) {
    switch (rule.field) {
        case Field::Title:
        case Field::Album:
        case Field::AlbumArtist:
        case Field::Format:
        case Field::Artist:
        case Field::Genre:
            return pattern_fits(rule);
        case Field::Bitrate:
        case Field::SampleRate:
        case Field::Root:
        case Field::Lossless:
        case Field::Year:
        case Field::Duration:
        case Field::Rating:
        case Field::PlayCount:
        case Field::SkipCount:
        case Field::Added:
        case Field::LastPlayed:
        case Field::Liked:
        case Field::Label:
            return true;
        default:
            return false;
    }
}

bool is_empty_group(const Node& node) {
    const auto* group = std::get_if<Group>(&node);
    return group != nullptr && group->rules.empty();
}

// `push_number_condition` on a column holding `value` (nothing for NULL).
bool number_holds(const Rule& rule, std::int64_t scale, std::optional<std::int64_t> value) {
    // `scale` brings the rule's number to the column's unit: a duration of 180 with scale 1000 is
    // compared as 180,000. The product saturates, so a huge number stays at the limit of the type
    // instead of wrapping to the other sign.
    const std::int64_t n = smart::saturating_mul(smart::rule_integer(rule), scale);
    switch (rule.op) {
        case Op::Is:
            return value && *value == n;
        case Op::IsNot:
            // NULL counts as different from any number, while the comparisons below are false for
            // it.
            return !value || *value != n;
        case Op::Gt:
            return value && *value > n;
        case Op::Gte:
            return value && *value >= n;
        case Op::Lt:
            return value && *value < n;
        case Op::Lte:
            return value && *value <= n;
        case Op::Between: {
            const auto [low, high] = smart::rule_range(rule);
            // Both ends belong to the range: 60 to 120 with scale 1000 accepts 60,000 and 120,000
            // but not 120,001.
            return value && *value >= smart::saturating_mul(low, scale) &&
                   *value <= smart::saturating_mul(high, scale);
        }
        case Op::IsSet:
            return value.has_value();
        case Op::NotSet:
            return !value;
        default:
            return false;
    }
}

// `push_date_condition` on a column holding `value`.
bool date_holds(const Rule& rule, std::optional<std::int64_t> value, std::int64_t now_ms) {
    // Worked out on demand, as just two operators need it. The subtraction saturates too, so a
    // vast number of days reaches back to the smallest time rather than into the future.
    const auto days_back = [&] {
        return smart::saturating_sub(
            now_ms, smart::saturating_mul(smart::rule_integer(rule), smart::kSmartDayMs));
    };
    switch (rule.op) {
        case Op::InLastDays:
            return value && *value >= days_back();
        case Op::NotInLastDays:
            // The exact opposite of the case above: a time right on the boundary is within the
            // last days, and a track without a date falls on this side.
            return !value || *value < days_back();
        case Op::Before:
            // Before leaves out the given moment and After includes it, so a track with a date
            // meets exactly one of the two for the same value. A NULL date meets neither.
            return value && *value < smart::rule_integer(rule);
        case Op::After:
            return value && *value >= smart::rule_integer(rule);
        case Op::Between: {
            const auto [low, high] = smart::rule_range(rule);
            return value && *value >= low && *value <= high;
        }
        case Op::IsSet:
            return value.has_value();
        case Op::NotSet:
            return !value;
        default:
            return false;
    }
}

// Calls `holds` once for each place from 0 to n - 1. The flags are exactly 0 or 1, which the flips
// by XOR, the bitwise joins and the counting of ones all depend on.
template <class Holds>
Mask mask_of(std::size_t n, Holds holds) {
    Mask mask(n);
    for (std::size_t i = 0; i < n; ++i)
        mask[i] = holds(i) ? 1 : 0;
    return mask;
}

// The artist and genre form: membership of the track in the set of those holding a name the
// positive form of the operator selects (is: equal under NOCASE; contains and starts with: LIKE
// over the folded texts; is set: not empty), flipped for the negative operators.
template <class Members>
Mask member_mask(const SmartFacts& f, const SmartFacts::Names& names, const Members& members,
                 const Rule& rule) {
    Op positive = rule.op;
    // Starts as true and is cleared by the default case, so just the three operators named here
    // are flipped at the end.
    bool negated = true;
    switch (rule.op) {
        case Op::IsNot:
            positive = Op::Is;
            break;
        case Op::NotContains:
            positive = Op::Contains;
            break;
        case Op::NotSet:
            positive = Op::IsSet;
            break;
        default:
            negated = false;
            break;
    }
    const std::string text = smart::rule_text(rule);
    const std::string folded = like_folded(text);
    const auto selects = [&](std::size_t i) {
        switch (positive) {
            case Op::Is:
                // Equality reads the name as stored, with case handled by the comparison itself;
                // the two LIKE forms below search the folded name for the folded text.
                return nocase_compare(names.names[i], text) == 0;
            case Op::Contains:
                return names.folded[i].find(folded) != std::string::npos;
            case Op::StartsWith:
                return names.folded[i].starts_with(folded);
            case Op::IsSet:
                return !names.names[i].empty();
            // An operator with no meaning for names selects none of them, and since it was not
            // marked as negated the mask stays all zero.
            default:
                return false;
        }
    };
    Mask mask(f.ids.size(), 0);
    for (std::size_t i = 0; i < names.ids.size(); ++i) {
        if (!selects(i))
            continue;
        // A name held by no present track may have no entry, and then adds nothing. The places
        // found are used directly as indexes into the mask, which is why the entry points compare
        // the id lists first.
        if (const auto found = members.find(names.ids[i]); found != members.end())
            for (const auto place : found->second)
                mask[place] = 1;
    }
    // The flip comes after all names are gathered, so it applies to the track and not to a single
    // name. For "is not Rock" a track with Rock and Jazz is flagged through Rock and then cleared,
    // though Jazz differs; a track without any genre ends up matching.
    if (negated)
        for (auto& flag : mask)
            flag ^= 1;
    return mask;
}

// `push_label_track_ids`: the tracks on the label, itself or through their album.
Mask label_mask(const SmartFacts& f, const Rule& rule) {
    // A label that is unknown or has no present tracks leaves the mask at zero: no track is on it,
    // and under the negative form all of them match.
    Mask mask(f.ids.size(), 0);
    if (const auto found = f.label_places.find(smart::rule_integer(rule));
        found != f.label_places.end())
        for (const auto place : found->second)
            mask[place] = 1;
    // Any operator other than Is counts as the negative form.
    if (rule.op != Op::Is)
        for (auto& flag : mask)
            flag ^= 1;
    return mask;
}

// `push_text_condition` on a text column: equality under NOCASE, LIKE over the folded texts,
// and NULL as the statement reads it (false, but true under the negative operators).
Mask text_mask(const SmartFacts::TextColumn& column, const Rule& rule) {
    const std::size_t n = column.size();
    const std::string text = smart::rule_text(rule);
    const std::string folded = like_folded(text);
    const auto& c = column;
    // Each negative operator is the exact complement of its positive one. The NULL test has to
    // stand first, because `raw` and `folded` return an empty text for NULL and could not tell the
    // two apart.
    switch (rule.op) {
        case Op::Is:
            return mask_of(n, [&](std::size_t i) {
                return !c.is_null(i) && nocase_compare(c.raw(i), text) == 0;
            });
        case Op::IsNot:
            return mask_of(n, [&](std::size_t i) {
                return c.is_null(i) || nocase_compare(c.raw(i), text) != 0;
            });
        case Op::Contains:
            return mask_of(n, [&](std::size_t i) {
                return !c.is_null(i) && c.folded(i).find(folded) != std::string_view::npos;
            });
        case Op::NotContains:
            return mask_of(n, [&](std::size_t i) {
                return c.is_null(i) || c.folded(i).find(folded) == std::string_view::npos;
            });
        case Op::StartsWith:
            return mask_of(
                n, [&](std::size_t i) { return !c.is_null(i) && c.folded(i).starts_with(folded); });
        case Op::IsSet:
            // An empty text counts as not set, just like NULL, so the two cases here split the
            // tracks without overlap.
            return mask_of(n, [&](std::size_t i) { return !c.is_null(i) && !c.raw(i).empty(); });
        case Op::NotSet:
            return mask_of(n, [&](std::size_t i) { return c.is_null(i) || c.raw(i).empty(); });
        default:
            return Mask(n, 0);
    }
}

// Gives one flag for each present track whichever field is asked, since the columns all hold one
// entry a track. `combine` relies on masks of equal length.
Mask rule_mask(const CatalogSnapshot& snapshot, const Rule& rule, std::int64_t now_ms) {
    const auto& f = snapshot.smart_facts;
    const std::size_t n = f.ids.size();
    switch (rule.field) {
        case Field::Title:
            return text_mask(f.title, rule);
        case Field::Album:
            return text_mask(f.album, rule);
        case Field::AlbumArtist:
            return text_mask(f.album_artist, rule);
        case Field::Format:
            return text_mask(f.format, rule);
        case Field::Bitrate:
            return mask_of(n, [&](std::size_t i) { return number_holds(rule, 1, f.bitrate[i]); });
        case Field::SampleRate:
            return mask_of(n,
                           [&](std::size_t i) { return number_holds(rule, 1, f.sample_rate[i]); });
        case Field::Root: {
            const std::int64_t root = smart::rule_integer(rule);
            // The two comparisons must agree. For a track in root 2 and the rule "is not 2" the
            // first is true and the second false, so the track is left out; a track in root 3
            // gives false and false and is kept.
            return mask_of(
                n, [&](std::size_t i) { return (f.root_id[i] == root) == (rule.op == Op::Is); });
        }
        case Field::Genre:
            return member_mask(f, f.genres, snapshot.track_keys.by_genre, rule);
        case Field::Artist:
            return member_mask(f, f.artists, f.artist_places, rule);
        case Field::Label:
            return label_mask(f, rule);
        case Field::Lossless: {
            // IN the codecs, or NULL or NOT IN them.
            const bool lossless = smart::rule_flag(rule);
            // An optional without a value is unequal to true, so a track without a codec lands on
            // the side that is not lossless.
            return mask_of(n, [&](std::size_t i) {
                return lossless ? f.lossless[i] == true : f.lossless[i] != true;
            });
        }
        case Field::Year:
            return mask_of(n, [&](std::size_t i) { return number_holds(rule, 1, f.year[i]); });
        case Field::Duration:
            // The column holds milliseconds and the rule's number is multiplied by 1000, so rules
            // count in seconds. Is therefore matches whole seconds only: 180 finds 180,000 but not
            // 180,400.
            return mask_of(
                n, [&](std::size_t i) { return number_holds(rule, 1000, f.duration_ms[i]); });
        case Field::Rating:
            // A track without a rating holds 0 here, not NULL, so `number_holds` would call every
            // track set. The first two tests read 0 as no rating; the other operators compare it
            // as a number, so "less than 3" includes unrated tracks.
            return mask_of(n, [&](std::size_t i) {
                if (rule.op == Op::IsSet)
                    return f.stars[i] > 0;
                if (rule.op == Op::NotSet)
                    return f.stars[i] == 0;
                return number_holds(rule, 1, f.stars[i]);
            });
        // Tracks without a statistics row hold 0, so "is 0" finds those never played.
        case Field::PlayCount:
            return mask_of(n,
                           [&](std::size_t i) { return number_holds(rule, 1, f.play_count[i]); });
        case Field::SkipCount:
            return mask_of(n,
                           [&](std::size_t i) { return number_holds(rule, 1, f.skip_count[i]); });
        case Field::Added:
            return mask_of(n,
                           [&](std::size_t i) { return date_holds(rule, f.added_at[i], now_ms); });
        // A track never played has no value here: it matches "not in the last days" and "not set",
        // and fails the other date operators.
        case Field::LastPlayed:
            return mask_of(
                n, [&](std::size_t i) { return date_holds(rule, f.last_played[i], now_ms); });
        case Field::Liked: {
            const bool liked = smart::rule_flag(rule);
            return mask_of(n, [&](std::size_t i) { return (f.liked[i] != 0) == liked; });
        }
        default:
            return Mask(n, 0);
    }
}

void combine(Mask& into, const Mask& other, Match match) {
    // Any match other than Any joins by AND. Both masks hold just 0 and 1, so the bitwise
    // operators act as logical ones.
    for (std::size_t i = 0; i < into.size(); ++i)
        into[i] = match == Match::Any ? (into[i] | other[i]) : (into[i] & other[i]);
}

// The document's matches: its entries joined by its match, a group's rules by the group's; a
// document without a condition matches every present track. NULL never reaches a negation here
// (each condition is two-valued, or false where the statement's is NULL), so AND and OR of flags
// give the statement's rows.
Mask matches_of(const CatalogSnapshot& snapshot, const domain::SmartRules& rules,
                std::int64_t now_ms) {
    // Empty until the first condition is met. That one is taken as it is, which avoids a neutral
    // starting mask that would have to be all ones for AND and all zeros for OR.
    std::optional<Mask> out;
    for (const Node& node : rules.rules) {
        // A group without rules has no say under either match, and skipping it is also what makes
        // `front()` below valid.
        if (is_empty_group(node))
            continue;
        Mask entry;
        if (const auto* rule = std::get_if<Rule>(&node)) {
            entry = rule_mask(snapshot, *rule, now_ms);
        } else {
            const Group& group = std::get<Group>(node);
            // A group is settled by its own match before it joins the rest. For "A and (B or C)",
            // flags 1, 0, 1 give B or C = 1 first, and then A and 1 = 1.
            entry = rule_mask(snapshot, group.rules.front(), now_ms);
            for (std::size_t i = 1; i < group.rules.size(); ++i)
                combine(entry, rule_mask(snapshot, group.rules[i], now_ms), group.match);
        }
        if (out)
            combine(*out, entry, rules.match);
        else
            out = std::move(entry);
    }
    // No condition at all, or nothing but empty groups, selects all present tracks.
    return out ? std::move(*out) : Mask(snapshot.smart_facts.ids.size(), 1);
}

// The places of the first `wanted` matches in playlist order; nothing when the index's parts
// do not hold the same tracks.
std::optional<std::vector<std::uint32_t>> ordered_places(const CatalogSnapshot& snapshot,
                                                         const Mask& mask,
                                                         const domain::SmartRules& rules,
                                                         std::size_t wanted) {
    const auto& f = snapshot.smart_facts;
    const SortBy by = rules.sort.by;
    const bool desc = rules.sort.dir == domain::SortDirection::Desc;
    std::vector<std::uint32_t> places;
    // These two sorts are made here from the matches alone; the others walk an order prepared with
    // the snapshot.
    if (by == SortBy::PlayCount || by == SortBy::LastPlayed) {
        for (std::size_t i = 0; i < mask.size(); ++i)
            if (mask[i])
                places.push_back(static_cast<std::uint32_t>(i));
        // The count or the last play in the document's direction (NULL smallest, as SQLite
        // orders it), then the title without case and the id, ascending either way.
        const auto before = [&](std::uint32_t a, std::uint32_t b) {
            if (by == SortBy::PlayCount) {
                if (f.play_count[a] != f.play_count[b])
                    return desc ? f.play_count[a] > f.play_count[b]
                                : f.play_count[a] < f.play_count[b];
            } else if (f.last_played[a] != f.last_played[b]) {
                // An empty optional compares smaller than any value, so tracks never played come
                // first when ascending and last when descending.
                return desc ? f.last_played[b] < f.last_played[a]
                            : f.last_played[a] < f.last_played[b];
            }
            // Title ranks differ between any two tracks, so no ties remain. The sorts below do not
            // keep the order of equals, yet give the same result each time.
            return f.title_rank[a] < f.title_rank[b];
        };
        // When fewer are wanted than match, say 50 out of 5,000, only the front is put in order.
        // The test also keeps the middle iterator inside the list.
        if (wanted < places.size()) {
            std::partial_sort(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(wanted),
                              places.end(), before);
            places.resize(wanted);
        } else {
            std::sort(places.begin(), places.end(), before);
        }
        return places;
    }
    const auto sort = static_cast<std::size_t>(smart::smart_track_sort(by));
    // `place_track_orders` leaves a list empty when its tracks differ from the facts, and the
    // length shows that. Walking such a list would return too few tracks, so no answer is given
    // instead.
    if (sort >= TrackOrders::kSorts || f.order_places[sort].size() != f.ids.size())
        return std::nullopt;
    const auto& order = f.order_places[sort];
    if (desc) {
        // Descending is the ascending list read from its end, so tracks with equal keys come out
        // reversed as well. The walk stops as soon as enough matches are found.
        for (auto it = order.rbegin(); it != order.rend() && places.size() < wanted; ++it)
            if (mask[*it])
                places.push_back(*it);
    } else {
        for (auto it = order.begin(); it != order.end() && places.size() < wanted; ++it)
            if (mask[*it])
                places.push_back(*it);
    }
    return places;
}

// Whether the snapshot's parts hold the same present tracks (the genre lists are by place in
// the keys' list).
bool facts_line_up(const CatalogSnapshot& snapshot) {
    // Compares the ids themselves, not just how many there are: lists of the same length can hold
    // different tracks, and a place would then mean another track in each.
    return snapshot.smart_facts.ids == snapshot.track_keys.ids;
}

}  // namespace

bool index_answers_smart_rules(const domain::SmartRules& rules) {
    // A single condition outside the index refuses the whole document, as its mask could not be
    // joined with the rest. An empty group or an empty document passes.
    for (const Node& node : rules.rules) {
        if (const auto* rule = std::get_if<Rule>(&node)) {
            if (!index_answers_rule(*rule))
                return false;
            continue;
        }
        for (const Rule& inner : std::get<Group>(node).rules)
            if (!index_answers_rule(inner))
                return false;
    }
    return true;
}

std::optional<SmartTotals> indexed_smart_totals(const CatalogSnapshot& snapshot,
                                                const domain::SmartRules& rules,
                                                std::int64_t now_ms) {
    if (!index_answers_smart_rules(rules) || !facts_line_up(snapshot))
        return std::nullopt;
    const Mask mask = matches_of(snapshot, rules, now_ms);
    const auto& durations = snapshot.smart_facts.duration_ms;
    SmartTotals totals;
    // SQLite's SUM fails once its running total overflows; over durations that are never
    // negative that is exactly when the total does, in any order.
    const auto add = [&](std::size_t place) {
        const std::int64_t d = durations[place];
        ++totals.tracks;
        // The sign is tested first, so a negative duration is never added. On false the totals are
        // dropped, including the track just counted, and the caller gets no answer rather than a
        // wrong sum.
        return d >= 0 && !__builtin_add_overflow(totals.duration_ms, d, &totals.duration_ms);
    };
    // With a limit, the sort decides which tracks are summed, so the order is needed. Without one
    // all matches count and the order is skipped.
    if (rules.sort.limit) {
        const auto places = ordered_places(snapshot, mask, rules, *rules.sort.limit);
        if (!places)
            return std::nullopt;
        for (const auto place : *places)
            if (!add(place))
                return std::nullopt;
        return totals;
    }
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] && !add(i))
            return std::nullopt;
    return totals;
}

std::optional<std::int64_t> indexed_smart_count(const CatalogSnapshot& snapshot,
                                                const domain::SmartRules& rules,
                                                std::int64_t now_ms) {
    if (!index_answers_smart_rules(rules) || !facts_line_up(snapshot))
        return std::nullopt;
    const Mask mask = matches_of(snapshot, rules, now_ms);
    const auto count = static_cast<std::int64_t>(std::count(mask.begin(), mask.end(), 1));
    // The order cannot change how many tracks a limit leaves, so the smaller number is enough: 120
    // matches with a limit of 50 give 50. No order list is needed, so a count can be had even
    // where the totals give nothing.
    if (rules.sort.limit)
        return std::min(count, static_cast<std::int64_t>(*rules.sort.limit));
    return count;
}

std::optional<std::vector<std::int64_t>> indexed_smart_ids(const CatalogSnapshot& snapshot,
                                                           const domain::SmartRules& rules,
                                                           std::int64_t now_ms, std::int64_t offset,
                                                           std::int64_t count,
                                                           std::int64_t largest) {
    if (!index_answers_smart_rules(rules) || !facts_line_up(snapshot))
        return std::nullopt;
    const auto window = smart::smart_window(rules, offset, count, largest);
    // No window means an empty page, which is an answer; only `std::nullopt` says that the index
    // has none.
    if (!window)
        return std::vector<std::int64_t>{};
    const auto present = static_cast<std::int64_t>(snapshot.smart_facts.ids.size());
    // There cannot be more matches than present tracks, so a page starting past them is empty.
    // This also keeps the subtraction below above zero.
    if (window->offset >= present)
        return std::vector<std::int64_t>{};
    // Asks for the tracks up to the end of the page, as those before it must be ordered too. With
    // 1,000 present, offset 900 and size 200 this is 900 + min(200, 100) = 1,000. Taking the
    // minimum before adding keeps a very large size from overflowing the sum.
    const auto wanted =
        static_cast<std::size_t>(window->offset + std::min(window->size, present - window->offset));
    const Mask mask = matches_of(snapshot, rules, now_ms);
    const auto places = ordered_places(snapshot, mask, rules, wanted);
    if (!places)
        return std::nullopt;
    std::vector<std::int64_t> ids;
    // Skips the tracks before the page. With offset 40, size 20 and 50 matches, `places` holds 50
    // entries and the page gets the last ten; with 30 matches the loop does not run and the page
    // is empty.
    for (std::size_t i = static_cast<std::size_t>(window->offset); i < places->size(); ++i)
        ids.push_back(snapshot.smart_facts.ids[(*places)[i]]);
    return ids;
}

}  // namespace zuno::store::index
