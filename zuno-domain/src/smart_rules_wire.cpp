// The wire declarations of the types in smart_rules.hpp: their descriptions and codecs.
#include "zuno/domain/smart_rules.hpp"

#include "wire/sort_direction_description.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<Match> {
    static const auto& get() {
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
struct Declare<RuleValue> {
    static const auto& get() {
        static const auto d =
            tagged<RuleValue>("RuleValue", "zuno_domain::smart_rules")
                .doc({"The value of a rule. Which shape is allowed depends on the field and the "
                      "operator."})
                .untagged()
                .alternatives(
                    newtype_alt<bool>("Bool"), newtype_alt<std::int64_t>("Int"),
                    newtype_alt<std::string>("Text"),
                    newtype_alt<std::array<std::int64_t, 2>>("Range").doc({"`[low, high]`."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_CODEC(RuleValue)

template <>
struct Declare<Rule> {
    static const auto& get() {
        static const auto d =
            record<Rule>("Rule", "zuno_domain::smart_rules")
                .deny_unknown_fields()
                .fields(
                    field(&Rule::field, "field"), field(&Rule::op, "op"),
                    field(&Rule::value, "value").doc({"Absent for \"is set\" / \"is not set\"."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Rule)

template <>
struct Declare<Group> {
    static const auto& get() {
        static const auto d =
            record<Group>("Group", "zuno_domain::smart_rules")
                .doc({"A nested group: rules only, no further nesting."})
                .deny_unknown_fields()
                .fields(field(&Group::match, "match"), field(&Group::rules, "rules"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Group)

template <>
struct Declare<Node> {
    static const auto& get() {
        static const auto d =
            tagged<Node>("Node", "zuno_domain::smart_rules")
                .doc({"An entry of the top-level rule list."})
                .rename_all(Rename::SnakeCase)
                .internal_tag("type")
                .alternatives(newtype_alt<Rule>("Rule"), newtype_alt<Group>("Group"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_CODEC(Node)

template <>
struct Declare<SortBy> {
    static const auto& get() {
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
        static const auto d =
            sort_direction_description<SortDirection>("SortDirection", "zuno_domain::smart_rules");
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(SortDirection)

template <>
struct Declare<SortSpec> {
    static const auto& get() {
        static const auto d =
            record<SortSpec>("SortSpec", "zuno_domain::smart_rules")
                .doc({"How the matches are ordered and cut, and whether the list follows the "
                      "library."})
                .deny_unknown_fields()
                .defaults()
                .fields(field(&SortSpec::by, "by"), field(&SortSpec::dir, "dir"),
                        field(&SortSpec::limit, "limit")
                            .doc({"Keep only the first N matches (`None`: all of them)."}),
                        field(&SortSpec::live, "live")
                            .doc({"`true`: matched again whenever the playlist is read. `false`: "
                                  "a snapshot, taken when",
                                  "the rules are saved or refreshed."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SortSpec)

template <>
struct Declare<SmartRules> {
    static const auto& get() {
        static const auto d =
            record<SmartRules>("SmartRules", "zuno_domain::smart_rules")
                .doc({"A whole smart playlist definition."})
                .deny_unknown_fields()
                .fields(field(&SmartRules::version, "version"), field(&SmartRules::match, "match"),
                        field(&SmartRules::rules, "rules"), field(&SmartRules::sort, "sort"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SmartRules)

template <>
struct Declare<Preset> {
    static const auto& get() {
        static const auto d =
            record<Preset>("Preset", "zuno_domain::smart_rules")
                .doc({"A ready-made smart playlist: `key` names its translated title in the UI."})
                .fields(field(&Preset::key, "key"), field(&Preset::rules, "rules"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Preset)

}  // namespace zuno::domain::wire
