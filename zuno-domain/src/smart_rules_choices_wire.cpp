// The wire declarations of the smart rules' choices: match, field, operator, sort key and
// direction.
#include "zuno/domain/smart_rules.hpp"

#include "wire/sort_direction_description.hpp"
#include "zuno/domain/wire/choice.hpp"

namespace zuno::domain::wire {

// Describes the five enumerations a smart-rule document is written with, giving each enumerator
// its name and, where the name is not enough, a doc line. Every get() builds its description once
// and returns that same object on later calls, and the macro after each struct defines the
// matching codec. Names are listed in the capitalised form and a rename rule makes the snake-case
// wire form. The sort direction takes its description from a shared template. These names end up
// in stored rules, so changing one changes what older documents mean.
template <>
struct Declare<Match> {
    static const auto& get() {
        // The same enumeration serves the whole document and each nested group, so "all" and "any"
        // are spelled alike at both levels.
        static const auto d =
            choice<Match>("Match", "zuno_domain::smart_rules")
                .doc({"Whether all or any of a group's rules must hold."})
                .rename_all(Rename::SnakeCase)
                .variants({variant(Match::All, "All"), variant(Match::Any, "Any")});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(Match)

template <>
struct Declare<Field> {
    static const auto& get() {
        // The listed names become snake case on the wire: "AlbumArtist" is "album_artist" and
        // "SampleRate" is "sample_rate". A new field needs a line here and a case in kind_of in
        // smart_rules.cpp, which decides its operators and values. The ranges in the doc lines are
        // only text; the bound of 10 on a rating, for instance, is enforced by upper_bound.
        static const auto d =
            choice<Field>("Field", "zuno_domain::smart_rules")
                .doc({"What a rule looks at."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(Field::Title, "Title"),
                    variant(Field::Artist, "Artist"),
                    variant(Field::Album, "Album"),
                    variant(Field::AlbumArtist, "AlbumArtist"),
                    variant(Field::Genre, "Genre"),
                    variant(Field::Path, "Path")
                        .doc({"The file's path below its library folder (a substring of it). The "
                              "absolute path is",
                              "never matched: a rule must not be a way to read it out."}),
                    variant(Field::Format, "Format").doc({"The codec name (`flac`, `mp3`, …)."}),
                    variant(Field::Lossless, "Lossless")
                        .doc({"Whether the codec keeps every sample."}),
                    variant(Field::Year, "Year"),
                    variant(Field::Duration, "Duration").doc({"Seconds."}),
                    variant(Field::Bitrate, "Bitrate").doc({"kbit/s."}),
                    variant(Field::SampleRate, "SampleRate").doc({"Hz."}),
                    variant(Field::Rating, "Rating").doc({"Half stars, `0..=10` (0 is unrated)."}),
                    variant(Field::PlayCount, "PlayCount").doc({"Counted plays."}),
                    variant(Field::SkipCount, "SkipCount"),
                    variant(Field::Added, "Added")
                        .doc({"When the track entered the library (a date, or \"in the last N "
                              "days\")."}),
                    variant(Field::LastPlayed, "LastPlayed")
                        .doc({"When the track was last played (a counted play)."}),
                    variant(Field::Liked, "Liked"),
                    variant(Field::Label, "Label")
                        .doc({"A label id; a track has a label itself or through its album."}),
                    variant(Field::Root, "Root").doc({"A library folder (root) id."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(Field)

template <>
struct Declare<Op> {
    static const auto& get() {
        // The list is the union of the operators of all fields, so decoding one says nothing about
        // whether it suits the field beside it; op_allowed decides that. "NotInLastDays" is
        // "not_in_last_days" on the wire. The operand's shape follows the operator: two integers
        // for "between", a day count of at least 1 for the two last-days operators, and none at
        // all for "is_set" and "not_set".
        static const auto d =
            choice<Op>("Op", "zuno_domain::smart_rules")
                .doc({"How a rule compares."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(Op::Is, "Is"),
                    variant(Op::IsNot, "IsNot"),
                    variant(Op::Contains, "Contains"),
                    variant(Op::NotContains, "NotContains"),
                    variant(Op::StartsWith, "StartsWith"),
                    variant(Op::Gt, "Gt"),
                    variant(Op::Gte, "Gte"),
                    variant(Op::Lt, "Lt"),
                    variant(Op::Lte, "Lte"),
                    variant(Op::Between, "Between")
                        .doc({"Inclusive on both ends; the value is `[low, high]`."}),
                    variant(Op::InLastDays, "InLastDays")
                        .doc({"A date within the last N days (the value is N)."}),
                    variant(Op::NotInLastDays, "NotInLastDays")
                        .doc({"A date older than N days ago (for \"last played\", a track never "
                              "played counts)."}),
                    variant(Op::Before, "Before").doc({"A date before a day (unix milliseconds)."}),
                    variant(Op::After, "After")
                        .doc({"A date on or after a day (unix milliseconds)."}),
                    variant(Op::IsSet, "IsSet"),
                    variant(Op::NotSet, "NotSet"),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(Op)

template <>
struct Declare<SortBy> {
    static const auto& get() {
        // A separate enumeration from Field, although several names are the same on the wire, such
        // as "play_count" and "last_played". A field that rules can test is therefore not sortable
        // until it is also listed here, and Genre, for one, is not.
        static const auto d =
            choice<SortBy>("SortBy", "zuno_domain::smart_rules")
                .doc({"What the matches are ordered by."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(SortBy::Artist, "Artist")
                        .doc({"Artist, album, disc, track: how a library is browsed."}),
                    variant(SortBy::Album, "Album"),
                    variant(SortBy::Title, "Title"),
                    variant(SortBy::Year, "Year"),
                    variant(SortBy::Duration, "Duration"),
                    variant(SortBy::Added, "Added"),
                    variant(SortBy::Rating, "Rating"),
                    variant(SortBy::PlayCount, "PlayCount"),
                    variant(SortBy::LastPlayed, "LastPlayed"),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(SortBy)

template <>
struct Declare<SortDirection> {
    static const auto& get() {
        // Only the type, its name and its module path are given here; variants, docs and renaming
        // come from the template, so an edit there reaches every enumeration that uses it.
        static const auto d =
            sort_direction_description<SortDirection>("SortDirection", "zuno_domain::smart_rules");
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(SortDirection)

}  // namespace zuno::domain::wire
