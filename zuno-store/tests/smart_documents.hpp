/*
 * Builds random rule documents from one seeded generator. `next()` assembles entries, groups, sort
 * and limit, and redraws until `domain::validate_rules` accepts the result. Each rule comes from
 * `rule()`, which picks a track and a field, then hands that track's value to a text, number or
 * date helper that chooses an operator and shapes the operand. Text goes through `text_near()`,
 * which may cut, upper-case or replace it. Because all draws share one generator, adding, removing
 * or reordering a `pick()` changes everything generated after it for a given seed.
 */
#pragma once
// Random valid smart-rule documents over a library's own values (so that most rules match
// something): every field with each operator its kind allows, values of the right shape near
// the library's values, groups of up to three rules, both matches, every sort, some limits.
#include <random>
#include <string>
#include <vector>

#include "smart_reference.hpp"
#include "zuno/domain/smart_rules.hpp"

namespace zuno::store::testing {

class SmartDocuments {
  public:
    // `tracks` must not be empty, since `track()` takes a remainder by its size. It is kept by
    // reference, so it has to outlive this object.
    SmartDocuments(const std::vector<TrackFacts>& tracks, std::int64_t now_ms, std::uint64_t seed)
        : tracks_(tracks), now_(now_ms), random_(seed) {}

    domain::SmartRules next() {
        for (;;) {
            domain::SmartRules doc;
            doc.match = pick(2) == 0 ? domain::Match::All : domain::Match::Any;
            // Zero to three entries, so a document without rules can be drawn. The same range
            // applies to the rules inside a group.
            const int entries = static_cast<int>(pick(4));
            for (int e = 0; e < entries; ++e) {
                if (pick(4) == 0) {
                    domain::Group group;
                    group.match = pick(2) == 0 ? domain::Match::All : domain::Match::Any;
                    const int rules = static_cast<int>(pick(4));
                    for (int r = 0; r < rules; ++r)
                        group.rules.push_back(rule());
                    doc.rules.emplace_back(std::move(group));
                } else {
                    doc.rules.emplace_back(rule());
                }
            }
            // Covers the enumerators numbered 0 to 8. One added beyond that stays undrawn until
            // the bound is raised.
            doc.sort.by = static_cast<domain::SortBy>(pick(9));
            doc.sort.dir = pick(2) == 0 ? domain::SortDirection::Asc : domain::SortDirection::Desc;
            if (pick(4) == 0)
                doc.sort.limit = static_cast<std::uint32_t>(1 + pick(40));
            // A rejected document is dropped whole, but its draws are spent, so the next attempt
            // differs.
            if (domain::validate_rules(doc))
                return doc;
        }
    }

    // A rule on one field, valid for it.
    domain::Rule rule(std::optional<domain::Field> only = std::nullopt) {
        using domain::Field;
        using domain::Op;
        // The bound must match the number of fields handled in the switch below. Passing `only`
        // skips this draw.
        const auto field = only ? *only : static_cast<Field>(pick(20));
        domain::Rule r;
        r.field = field;
        // One track supplies the value for the whole rule, whichever field was chosen.
        const auto& t = track();
        auto text_rule = [&](const std::string& source, bool settable) {
            static const Op ops[] = {Op::Is, Op::IsNot, Op::Contains, Op::NotContains,
                                     Op::StartsWith};
            // Where the field may be absent, about one rule in six tests presence instead. It
            // returns before any operand is assigned.
            if (settable && pick(6) == 0) {
                r.op = pick(2) == 0 ? Op::IsSet : Op::NotSet;
                return;
            }
            r.op = ops[pick(5)];
            r.value = text_near(source);
        };
        auto number_rule = [&](std::int64_t near, std::int64_t max, bool settable) {
            static const Op ops[] = {Op::Is, Op::IsNot, Op::Gt,     Op::Gte,
                                     Op::Lt, Op::Lte,   Op::Between};
            if (settable && pick(6) == 0) {
                r.op = pick(2) == 0 ? Op::IsSet : Op::NotSet;
                return;
            }
            r.op = ops[pick(7)];
            // Clamping first keeps the operand within the field's limits even when the track's own
            // value lies outside them.
            near = std::clamp<std::int64_t>(near, 0, max);
            if (r.op == Op::Between) {
                // The two ends widen by separate draws. With `near` 320 each spread is 0 to 81, so
                // the range starts at 239 to 320 and ends at 320 to 401. With `near` 0 the low end
                // is clamped back to 0.
                const auto low = std::clamp<std::int64_t>(near - spread(near), 0, max);
                r.value = std::array<std::int64_t, 2>{
                    low, std::clamp<std::int64_t>(near + spread(near), low, max)};
            } else {
                r.value = near;
            }
        };
        auto date_rule = [&](std::optional<std::int64_t> near, bool settable) {
            static const Op ops[] = {Op::InLastDays, Op::NotInLastDays, Op::Before, Op::After,
                                     Op::Between};
            if (settable && pick(6) == 0) {
                r.op = pick(2) == 0 ? Op::IsSet : Op::NotSet;
                return;
            }
            r.op = ops[pick(5)];
            // The argument of `value_or` is evaluated even when `near` holds a date, so a draw is
            // used either way. Without a date, the moment falls 0 to 399 days before `now_`.
            const std::int64_t at =
                near.value_or(now_ - 86'400'000LL * static_cast<std::int64_t>(pick(400)));
            if (r.op == Op::InLastDays || r.op == Op::NotInLastDays) {
                // Adding one day after the truncating division makes the window reach past the
                // track's date: 2.5 days ago gives 2 + 1 = 3. A date in the future is clamped to
                // 1.
                r.value = std::clamp<std::int64_t>((now_ - at) / 86'400'000 + 1, 1, 36'500);
            } else if (r.op == Op::Between) {
                const auto width = 86'400'000LL * static_cast<std::int64_t>(pick(200));
                // The range extends up to 199 days to each side of the date, with the start held
                // at the epoch or later.
                r.value =
                    std::array<std::int64_t, 2>{std::max<std::int64_t>(at - width, 0), at + width};
            } else {
                r.value = std::max<std::int64_t>(at, 0);
            }
        };
        switch (field) {
            case Field::Title:
                text_rule(t.title, false);
                break;
            case Field::Artist:
                // The placeholder keeps the operand a non-empty text when the track has no value
                // for the field.
                text_rule(t.artists.empty() ? "zzz" : t.artists[pick(t.artists.size())], false);
                break;
            case Field::Album:
                text_rule(t.album_title.empty() ? "zzz" : t.album_title, true);
                break;
            case Field::AlbumArtist:
                text_rule(t.album_artist.value_or("zzz"), true);
                break;
            case Field::Genre:
                text_rule(t.genres.empty() ? "zzz" : t.genres[pick(t.genres.size())], true);
                break;
            case Field::Path:
                text_rule(t.rel_path, false);
                break;
            case Field::Format:
                text_rule(t.codec.value_or("mp3"), true);
                break;
            case Field::Lossless:
            case Field::Liked:
                r.op = Op::Is;
                r.value = pick(2) == 0;
                break;
            case Field::Year:
                number_rule(t.year.value_or(1990), 9999, true);
                break;
            case Field::Duration:
                // The operand is in whole seconds while the track stores milliseconds: 215,900
                // becomes 215.
                number_rule(t.duration_ms / 1000, 100'000'000'000'000, false);
                break;
            case Field::Bitrate:
                number_rule(t.bitrate.value_or(320), 100'000'000'000'000, true);
                break;
            case Field::SampleRate:
                number_rule(t.sample_rate.value_or(44'100), 100'000'000'000'000, true);
                break;
            case Field::Rating:
                number_rule(t.stars, 10, true);
                break;
            case Field::PlayCount:
                number_rule(t.plays, 100'000'000'000'000, false);
                break;
            case Field::SkipCount:
                number_rule(t.skips, 100'000'000'000'000, false);
                break;
            case Field::Added:
                date_rule(t.added_at, false);
                break;
            case Field::LastPlayed:
                date_rule(t.last_played, true);
                break;
            case Field::Label:
            case Field::Root:
                r.op = pick(2) == 0 ? Op::Is : Op::IsNot;
                // A root rule uses the track's root id. A label rule uses the track's first label,
                // or 1 if it has none.
                r.value = t.labels.empty() || field == Field::Root
                              ? std::int64_t{field == Field::Root ? t.root_id : 1}
                              : *t.labels.begin();
                break;
        }
        return r;
    }

  private:
    // `n` must be above zero; the result runs from 0 to `n - 1`.
    std::uint64_t pick(std::uint64_t n) { return random_() % n; }
    const TrackFacts& track() { return tracks_[pick(tracks_.size())]; }
    // Up to about a quarter of `near`, and the added 2 lets even a value of 0 spread by 1.
    std::int64_t spread(std::int64_t near) {
        return static_cast<std::int64_t>(pick(static_cast<std::uint64_t>(near / 4 + 2)));
    }

    // The whole text, a piece of it, a case change, or a text with LIKE's special characters.
    std::string text_near(const std::string& source) {
        static const std::vector<std::string> odd = {"%",   "_",       "\\",    "50% off",
                                                     "a_b", "O'Brien", "\"q\"", "é"};
        std::string s = source.empty() ? "x" : source;
        switch (pick(6)) {
            case 0:
                return odd[pick(odd.size())];
            case 1: {
                const auto from = pick(s.size());
                // `from` is below the size, so the piece spans at least one byte before alignment.
                return whole_characters(s, from, from + 1 + pick(s.size() - from));
            }
            case 2:
                // Only ASCII letters change, which leaves the bytes of multi-byte characters
                // intact.
                for (char& c : s)
                    if (c >= 'a' && c <= 'z')
                        c = static_cast<char>(c - 'a' + 'A');
                return s;
            default:
                // Half of all draws end here, with a prefix of one to eight bytes, extended if
                // that would split a character.
                return whole_characters(s, 0, 1 + pick(8));
        }
    }

    // The bytes from `from` to `to`, both moved on past continuation bytes, so that no UTF-8
    // sequence is cut; never empty.
    static std::string whole_characters(const std::string& s, std::size_t from, std::size_t to) {
        auto continues = [&](std::size_t i) {
            return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
        };
        while (continues(from))
            ++from;
        // Runs after `from` has moved, so `to` is again past it. For "né", bytes 1 to 2 extend to
        // 3 and give "é"; starting at byte 2 moves `from` to the end, and the empty result becomes
        // "x".
        to = std::min(std::max(to, from + 1), s.size());
        while (continues(to))
            ++to;
        const auto out = s.substr(std::min(from, s.size()), to > from ? to - from : 0);
        return out.empty() ? "x" : out;
    }

    const std::vector<TrackFacts>& tracks_;
    std::int64_t now_;
    std::mt19937_64 random_;
};

}  // namespace zuno::store::testing
