/*
 * Reads a SQLite music library into one plain record per track, then decides in memory which
 * records a rule document selects and in what order. read_track_facts loads the tables one by one
 * and joins their rows itself; SmartReference works from those records alone and never queries the
 * database. For a document, ids passes the present tracks through matches, which hands each rule
 * to a helper for texts, name sets, numbers or dates, then sorts with before and applies the
 * limit. The records are a snapshot, so a change in the database shows only after reading again.
 */
#pragma once
// A reference for what a smart-rule document matches, written in plain C++ over the rows of a
// library read once: the meaning of every field and operator, NULL handling, the order of each
// sort and the limit. Text equality folds ASCII letters only (NOCASE), LIKE ignores the case
// of ASCII letters only, numbers compare without overflow (128-bit), a label counts when it is
// on the track or on its album, and the artist of a rule is any main or featured artist.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "statement_diff.hpp"
#include "zuno/domain/smart_rules.hpp"

namespace zuno::store::testing {

// The optional members keep NULL apart from an empty text or a zero, which the operators treat
// differently: a track without a year passes Year IsNot 1999 but no comparison such as Lt.
struct TrackFacts {
    std::int64_t id = 0;
    std::string title;
    std::string album_title;
    std::optional<std::string> album_artist;
    std::vector<std::string> artists;  // main and featured
    std::vector<std::string> genres;
    std::string rel_path;
    std::optional<std::string> codec;
    std::optional<std::int64_t> year, bitrate, sample_rate, disc_no, track_no, last_played;
    // Zero is also what a track keeps when it has no row in ratings or track_play_stats, the same
    // result as COALESCE(..., 0) in the query.
    std::int64_t duration_ms = 0, added_at = 0, root_id = 0, stars = 0, plays = 0, skips = 0;
    std::string artist_text;
    // The three sort texts with ASCII letters folded, as NOCASE compares them.
    std::string title_folded, album_folded, artist_folded;
    // A set, so a label that is on both the track and its album is held once.
    std::set<std::int64_t> labels;  // on the track or on its album
    bool liked = false;
    bool present = true;
};

// Tests the range A to Z directly instead of calling tolower, so the locale has no influence. The
// bytes of a multi-byte UTF-8 character lie outside that range and pass unchanged: "ÉA" becomes
// "Éa".
inline std::string ascii_lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Integers arrive as decimal text. std::stoll throws on text that is not a number, so a column of
// the wrong kind ends the read instead of passing as 0.
inline std::optional<std::int64_t> optional_integer(const SqlValue& v) {
    if (v.type == SQLITE_NULL)
        return std::nullopt;
    return std::stoll(v.bytes);
}

// An empty text comes back as an engaged optional, and only a real NULL as an absent one; NotSet
// accepts both, but Is with an empty value accepts only the first.
inline std::optional<std::string> optional_text(const SqlValue& v) {
    if (v.type == SQLITE_NULL)
        return std::nullopt;
    return v.bytes;
}

// Every track of the library with what the rules look at.
inline std::vector<TrackFacts> read_track_facts(sqlite::Connection& db) {
    std::vector<TrackFacts> tracks;
    // Maps a track id to its index in tracks. An index stays valid while the vector grows, where a
    // pointer or reference would be lost when it reallocates.
    std::map<std::int64_t, std::size_t> at;
    // The album id is needed only while joining, so it is kept beside the records and not in them.
    std::map<std::int64_t, std::optional<std::int64_t>> album_of;
    for (const auto& r : typed_rows(db,
                                    "SELECT id, title, album_title, album_id, rel_path, codec, "
                                    "year, bitrate_kbps, sample_rate_hz, disc_no, track_no, "
                                    "duration_ms, added_at, root_id, artist_text, missing_since, "
                                    "root_offline FROM tracks",
                                    {})) {
        // The numbers in r[...] follow the column order of the SELECT above, so a column added in
        // the middle shifts all those after it.
        TrackFacts t;
        t.id = std::stoll(r[0].bytes);
        t.title = r[1].bytes;
        t.album_title = r[2].bytes;
        album_of[t.id] = optional_integer(r[3]);
        t.rel_path = r[4].bytes;
        t.codec = optional_text(r[5]);
        t.year = optional_integer(r[6]);
        t.bitrate = optional_integer(r[7]);
        t.sample_rate = optional_integer(r[8]);
        t.disc_no = optional_integer(r[9]);
        t.track_no = optional_integer(r[10]);
        t.duration_ms = std::stoll(r[11].bytes);
        t.added_at = std::stoll(r[12].bytes);
        t.root_id = std::stoll(r[13].bytes);
        t.artist_text = r[14].bytes;
        // A track is present when it has no missing_since and its root is not offline, the same
        // two conditions the query puts in its WHERE clause for every document.
        t.present = r[15].type == SQLITE_NULL && r[16].bytes == "0";
        // Has to come before the push_back, while the size is still the index the new record will
        // get.
        at[t.id] = tracks.size();
        tracks.push_back(std::move(t));
    }
    // Runs a query and hands each row to the callback together with the record of its track. The
    // first selected column must be the track id, and rows for unknown tracks are skipped. It
    // relies on the index map, so it can be used only after all tracks are loaded.
    auto each = [&](const std::string& sql, auto&& use) {
        for (const auto& r : typed_rows(db, sql, {})) {
            const auto found = at.find(std::stoll(r[0].bytes));
            if (found != at.end())
                use(tracks[found->second], r);
        }
    };
    std::map<std::int64_t, std::string> artist_names;
    for (const auto& r : typed_rows(db, "SELECT id, name FROM artists", {}))
        artist_names[std::stoll(r[0].bytes)] = r[1].bytes;
    std::map<std::int64_t, std::optional<std::int64_t>> album_artist;
    for (const auto& r : typed_rows(db, "SELECT id, album_artist_id FROM albums", {}))
        album_artist[std::stoll(r[0].bytes)] = optional_integer(r[1]);
    std::map<std::int64_t, std::set<std::int64_t>> album_labels;
    for (const auto& r : typed_rows(db, "SELECT album_id, label_id FROM label_albums", {}))
        album_labels[std::stoll(r[0].bytes)].insert(std::stoll(r[1].bytes));
    // The ids that exist in labels, needed at the end to drop links that point to no label.
    std::set<std::int64_t> known_labels;
    for (const auto& r : typed_rows(db, "SELECT id FROM labels", {}))
        known_labels.insert(std::stoll(r[0].bytes));
    for (auto& t : tracks) {
        const auto album = album_of[t.id];
        if (!album)
            continue;
        // An owner id without a row in artists leaves album_artist absent, just as the LEFT JOIN
        // in the query yields a NULL name.
        if (const auto owner = album_artist[*album]; owner && artist_names.contains(*owner))
            t.album_artist = artist_names[*owner];
        for (const auto label : album_labels[*album])
            t.labels.insert(label);
    }
    each("SELECT track_id, artist_id, role FROM track_artists", [&](TrackFacts& t, const auto& r) {
        // Other roles are left out, as in the query's test on ta.role. The order of the names does
        // not matter, because a rule only asks whether any of them fits.
        if (r[2].bytes == "main" || r[2].bytes == "feat")
            t.artists.push_back(artist_names[std::stoll(r[1].bytes)]);
    });
    std::map<std::int64_t, std::string> genre_names;
    for (const auto& r : typed_rows(db, "SELECT id, name FROM genres", {}))
        genre_names[std::stoll(r[0].bytes)] = r[1].bytes;
    each("SELECT track_id, genre_id FROM track_genres", [&](TrackFacts& t, const auto& r) {
        t.genres.push_back(genre_names[std::stoll(r[1].bytes)]);
    });
    each("SELECT track_id, stars FROM ratings",
         [&](TrackFacts& t, const auto& r) { t.stars = std::stoll(r[1].bytes); });
    each("SELECT track_id, play_count, skip_count, last_played_at FROM track_play_stats",
         [&](TrackFacts& t, const auto& r) {
             t.plays = std::stoll(r[1].bytes);
             t.skips = std::stoll(r[2].bytes);
             t.last_played = optional_integer(r[3]);
         });
    // The table can hold favorites of other entities whose ids may equal a track id, so the filter
    // on entity is needed to keep them from marking a track.
    each("SELECT entity_id FROM favorites WHERE entity = 'track'",
         [&](TrackFacts& t, const auto&) { t.liked = true; });
    each("SELECT track_id, label_id FROM label_tracks",
         [&](TrackFacts& t, const auto& r) { t.labels.insert(std::stoll(r[1].bytes)); });
    for (auto& t : tracks) {
        // Has to wait until labels from both the albums and the tracks are in. It has the effect
        // of the query's inner join with labels, where a link to a label that does not exist
        // matches nothing.
        std::erase_if(t.labels, [&](std::int64_t l) { return !known_labels.contains(l); });
        // Folded once here, because the sort compares these texts many times. The sort reads only
        // the folded copies, so a record built by other means needs them filled as well.
        t.title_folded = ascii_lower(t.title);
        t.album_folded = ascii_lower(t.album_title);
        t.artist_folded = ascii_lower(t.artist_text);
    }
    return tracks;
}

class SmartReference {
  public:
    // Day windows are counted back from now_ms, so a comparison with a query makes sense only if
    // both were given the same time.
    SmartReference(const std::vector<TrackFacts>& tracks, std::int64_t now_ms)
        : tracks_(tracks), now_(now_ms) {}

    // The matching ids in playlist order, cut to the document's limit.
    std::vector<std::int64_t> ids(const domain::SmartRules& rules) const {
        // Pointers into the caller's records avoid copying each match. They hold because nothing
        // changes the records during the call.
        std::vector<const TrackFacts*> matched;
        for (const auto& t : tracks_)
            if (t.present && matches(rules, t))
                matched.push_back(&t);
        // std::sort does not keep the order of equal elements, but with distinct ids no two tracks
        // are equal, since every sort ends in the id.
        std::sort(matched.begin(), matched.end(), [&](const TrackFacts* a, const TrackFacts* b) {
            return before(rules.sort, *a, *b);
        });
        std::vector<std::int64_t> out;
        for (const auto* t : matched)
            out.push_back(t->id);
        // The cut comes after the sort, so it keeps the first tracks of the playlist and not the
        // first ones read. A limit above the number of matches changes nothing.
        if (rules.sort.limit && out.size() > *rules.sort.limit)
            out.resize(*rules.sort.limit);
        return out;
    }

  private:
    using Wide = __int128;
    using Rule = domain::Rule;
    using Op = domain::Op;
    using Field = domain::Field;

    // Collects one result for each rule and each non-empty group, then combines them by the
    // document's own match. For Any over a rule that fails and an All group giving true and false,
    // the results are {false, false} and the track is out.
    bool matches(const domain::SmartRules& rules, const TrackFacts& t) const {
        std::vector<bool> results;
        for (const auto& node : rules.rules) {
            if (const auto* rule = std::get_if<Rule>(&node)) {
                results.push_back(holds(*rule, t));
                continue;
            }
            const auto& group = std::get<domain::Group>(node);
            // An empty group adds no result at all. Counted as a value it would decide the
            // document: an empty All group would be true and let every track through an Any
            // document.
            if (group.rules.empty())
                continue;
            // The starting values are neutral for AND and OR, so the first rule alone sets both.
            // Only the one that the group's match asks for is used.
            bool all = true, any = false;
            for (const auto& r : group.rules) {
                const bool h = holds(r, t);
                all = all && h;
                any = any || h;
            }
            results.push_back(group.match == domain::Match::All ? all : any);
        }
        // No results means no rules or only empty groups, and then every track matches. Without
        // this return, any_of over the empty list would give false for an Any document.
        if (results.empty())
            return true;
        if (rules.match == domain::Match::All)
            return std::all_of(results.begin(), results.end(), [](bool b) { return b; });
        return std::any_of(results.begin(), results.end(), [](bool b) { return b; });
    }

    // A missing value or one of another type reads as empty text, the default that the query binds
    // too. Title Is with the number 3 thus looks for an empty title.
    static std::string text_of(const Rule& rule) {
        if (rule.value)
            if (const auto* s = std::get_if<std::string>(&*rule.value))
                return *s;
        return {};
    }
    // The default is 0, so a label rule holding the text "7" looks for label 0 and not for label
    // 7.
    static std::int64_t int_of(const Rule& rule) {
        if (rule.value)
            if (const auto* n = std::get_if<std::int64_t>(&*rule.value))
                return *n;
        return 0;
    }
    // A Between rule that holds a single number falls back to [0, 0], which matches only a column
    // equal to 0.
    static std::array<std::int64_t, 2> range_of(const Rule& rule) {
        if (rule.value)
            if (const auto* r = std::get_if<std::array<std::int64_t, 2>>(&*rule.value))
                return *r;
        return {0, 0};
    }
    // Only a real boolean true counts; the text "true" reads as false.
    static bool flag_of(const Rule& rule) {
        if (rule.value)
            if (const auto* b = std::get_if<bool>(&*rule.value))
                return *b;
        return false;
    }

    // A text operator on one column value (absent: NULL).
    static bool text_holds(Op op, const std::optional<std::string>& column, const std::string& v) {
        const auto lowered = column ? ascii_lower(*column) : std::string();
        const auto needle = ascii_lower(v);
        switch (op) {
            case Op::Is:
                return column && lowered == needle;
            case Op::IsNot:
                return !column || lowered != needle;
            case Op::Contains:
                // The needle is searched as plain characters, so % and _ have no special meaning.
                // An empty needle is found in every text, so Contains holds for any column that is
                // not NULL, like the pattern %%.
                return column && lowered.find(needle) != std::string::npos;
            case Op::NotContains:
                return !column || lowered.find(needle) == std::string::npos;
            case Op::StartsWith:
                return column && lowered.starts_with(needle);
            case Op::IsSet:
                return column && !column->empty();
            case Op::NotSet:
                return !column || column->empty();
            // Operators that do not apply to texts, such as Gt, hold for no track, as the constant
            // 0 does in the query.
            default:
                return false;
        }
    }

    // A name set (artists, genres): the negative operators hold when no name holds the positive.
    static bool names_hold(Op op, const std::vector<std::string>& names, const std::string& v) {
        auto any = [&](Op positive) {
            return std::any_of(names.begin(), names.end(),
                               [&](const std::string& n) { return text_holds(positive, n, v); });
        };
        // The negative operators cannot be tested name by name: with Ann and Bob, IsNot Ann would
        // hold because of Bob. Negating the positive question gives false there, and true for a
        // track with no names at all.
        switch (op) {
            case Op::IsNot:
                return !any(Op::Is);
            case Op::NotContains:
                return !any(Op::Contains);
            case Op::NotSet:
                return !any(Op::IsSet);
            default:
                return any(op);
        }
    }

    static bool number_holds(const Rule& rule, std::optional<std::int64_t> column, Wide scale) {
        // The scale brings the rule to the unit of the column: a duration of 300 seconds becomes
        // 300'000 milliseconds. The product of a 64-bit number and 1000 fits easily into 128 bits,
        // so nothing wraps.
        const Wide n = Wide{int_of(rule)} * scale;
        const auto [lo, hi] = range_of(rule);
        switch (rule.op) {
            case Op::Is:
                return column && Wide{*column} == n;
            case Op::IsNot:
                // A NULL column counts as different from any number, as with IS NOT in SQL.
                return !column || Wide{*column} != n;
            case Op::Gt:
                return column && Wide{*column} > n;
            case Op::Gte:
                return column && Wide{*column} >= n;
            case Op::Lt:
                return column && Wide{*column} < n;
            case Op::Lte:
                return column && Wide{*column} <= n;
            case Op::Between:
                // Both ends are included, and a range whose low end is above its high end holds
                // for no track.
                return column && Wide{*column} >= Wide{lo} * scale &&
                       Wide{*column} <= Wide{hi} * scale;
            case Op::IsSet:
                return column.has_value();
            case Op::NotSet:
                return !column;
            default:
                return false;
        }
    }

    bool date_holds(const Rule& rule, std::optional<std::int64_t> column) const {
        // Meaningful only for the two day-window operators, where the rule's number is a count of
        // days: 30 days reach back 2'592'000'000 ms. For Before and After that number is itself a
        // point in time, and this value goes unused.
        const Wide since = Wide{now_} - Wide{int_of(rule)} * 86'400'000;
        const auto [lo, hi] = range_of(rule);
        switch (rule.op) {
            case Op::InLastDays:
                return column && Wide{*column} >= since;
            case Op::NotInLastDays:
                // A track that was never played has no time and counts as not played in the
                // window.
                return !column || Wide{*column} < since;
            case Op::Before:
                // Before excludes the given moment and After includes it, so the two split the
                // dated tracks without a gap: with the value 77, a time of 77 is After.
                return column && *column < int_of(rule);
            case Op::After:
                return column && *column >= int_of(rule);
            case Op::Between:
                return column && *column >= lo && *column <= hi;
            case Op::IsSet:
                return column.has_value();
            case Op::NotSet:
                return !column;
            default:
                return false;
        }
    }

    // Picks the column and the family of operators for a rule's field. The operators of a family
    // behave alike over its fields, apart from the special cases handled here.
    bool holds(const Rule& rule, const TrackFacts& t) const {
        static const std::set<std::string> lossless = {"flac", "alac", "ape", "pcm", "wavpack"};
        switch (rule.field) {
            case Field::Title:
                return text_holds(rule.op, t.title, text_of(rule));
            case Field::Artist:
                return names_hold(rule.op, t.artists, text_of(rule));
            case Field::Album:
                return text_holds(rule.op, t.album_title, text_of(rule));
            case Field::AlbumArtist:
                return text_holds(rule.op, t.album_artist, text_of(rule));
            case Field::Genre:
                return names_hold(rule.op, t.genres, text_of(rule));
            case Field::Path:
                return text_holds(rule.op, t.rel_path, text_of(rule));
            case Field::Format:
                return text_holds(rule.op, t.codec, text_of(rule));
            case Field::Lossless: {
                // The operator is not looked at, only the flag. A track without a codec counts as
                // not lossless, so it matches the rule with false. The codec is compared exactly,
                // without folding.
                const bool is = t.codec && lossless.contains(*t.codec);
                return flag_of(rule) ? is : !is;
            }
            case Field::Year:
                return number_holds(rule, t.year, 1);
            case Field::Duration:
                return number_holds(rule, t.duration_ms, 1000);
            case Field::Bitrate:
                return number_holds(rule, t.bitrate, 1);
            case Field::SampleRate:
                return number_holds(rule, t.sample_rate, 1);
            case Field::Rating:
                // The stars are never absent here, so number_holds would call a track with 0 stars
                // rated. IsSet and NotSet are therefore decided by comparison with 0.
                if (rule.op == Op::IsSet)
                    return t.stars > 0;
                if (rule.op == Op::NotSet)
                    return t.stars == 0;
                return number_holds(rule, t.stars, 1);
            case Field::PlayCount:
                return number_holds(rule, t.plays, 1);
            case Field::SkipCount:
                return number_holds(rule, t.skips, 1);
            case Field::Added:
                return date_holds(rule, t.added_at);
            case Field::LastPlayed:
                return date_holds(rule, t.last_played);
            case Field::Liked:
                return flag_of(rule) ? t.liked : !t.liked;
            case Field::Label:
                // Comparing the membership with the operator covers both directions: for a track
                // with label 7, IsNot 7 gives true == false, so it does not match. Any operator
                // other than Is acts as IsNot.
                return t.labels.contains(int_of(rule)) == (rule.op == Op::Is);
            case Field::Root:
                return (t.root_id == int_of(rule)) == (rule.op == Op::Is);
        }
        return false;
    }

    // SQLite's order: NULL before every value; NOCASE compares ASCII-folded bytes.
    static int compare(const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) {
        // Two NULLs are equal, and a single NULL comes first. Reversed by a Desc sort it comes
        // last, so tracks without a year end a list that starts with the newest.
        if (!a || !b)
            return a ? 1 : (b ? -1 : 0);
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    }
    static int compare_folded(const std::string& a, const std::string& b) {
        // Expects texts that are already folded. The result is reduced to -1, 0 or 1 because the
        // caller multiplies it by the direction, and std::string::compare promises only the sign.
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    // Returns true only if a comes strictly before b, and false when they are equal, as std::sort
    // requires of its comparison.
    static bool before(const domain::SortSpec& sort, const TrackFacts& a, const TrackFacts& b) {
        using domain::SortBy;
        const int d = sort.dir == domain::SortDirection::Desc ? -1 : 1;
        // Six is the longest order, used by Artist and Album. A sort with more keys needs a larger
        // array, since nothing checks the index.
        std::array<int, 6> keys{};  // each key's comparison, already in its direction
        std::size_t count = 0;
        auto key = [&](int c, int direction) { keys[count++] = c * direction; };
        auto artist = [&] { key(compare_folded(a.artist_folded, b.artist_folded), d); };
        auto album = [&] { key(compare_folded(a.album_folded, b.album_folded), d); };
        // Title and id take their direction as an argument because the play-count and last-played
        // sorts keep them ascending whatever the document says.
        auto title = [&](int direction) {
            key(compare_folded(a.title_folded, b.title_folded), direction);
        };
        auto id = [&](int direction) { key(compare(a.id, b.id), direction); };
        switch (sort.by) {
            case SortBy::Artist:
                // The comma operator runs these calls from left to right, and that sequence is the
                // order of the keys: artist, album, disc, track, title, id.
                artist(), album(), key(compare(a.disc_no, b.disc_no), d),
                    key(compare(a.track_no, b.track_no), d), title(d), id(d);
                break;
            case SortBy::Album:
                album(), artist(), key(compare(a.disc_no, b.disc_no), d),
                    key(compare(a.track_no, b.track_no), d), title(d), id(d);
                break;
            case SortBy::Title:
                title(d), id(d);
                break;
            case SortBy::Year:
                key(compare(a.year, b.year), d), artist(), id(d);
                break;
            case SortBy::Duration:
                key(compare(a.duration_ms, b.duration_ms), d), id(d);
                break;
            case SortBy::Added:
                key(compare(a.added_at, b.added_at), d), id(d);
                break;
            case SortBy::Rating:
                key(compare(a.stars, b.stars), d), artist(), album(),
                    key(compare(a.track_no, b.track_no), d), id(d);
                break;
            case SortBy::PlayCount:
                key(compare(a.plays, b.plays), d), title(1), id(1);
                break;
            case SortBy::LastPlayed:
                key(compare(a.last_played, b.last_played), d), title(1), id(1);
                break;
        }
        // The first key that differs decides. For Year descending with 1999 against 2001, the
        // comparison is -1, times -1 gives 1, so the 1999 track does not come first.
        for (std::size_t i = 0; i < count; ++i)
            if (keys[i] != 0)
                return keys[i] < 0;
        return false;
    }

    // Refers to the caller's list and does not own it, so that list has to outlive this object.
    const std::vector<TrackFacts>& tracks_;
    std::int64_t now_;
};

}  // namespace zuno::store::testing
