#pragma once
// The smart-rule document: rules a track must satisfy (some in groups of one level), how the
// matches are ordered and cut, and whether the list follows the library. Read strictly
// (unknown and repeated keys refused), checked by `validate_rules`.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {

inline constexpr std::size_t kMaxSmartRules = 50;
inline constexpr std::size_t kMaxSmartEntries = 60;
inline constexpr std::size_t kMaxSmartGroups = 10;
inline constexpr std::uint32_t kMaxSmartLimit = 100'000;

enum class Match : std::uint8_t { All, Any };

enum class Field : std::uint8_t {
    Title,
    Artist,
    Album,
    AlbumArtist,
    Genre,
    Path,
    Format,
    Lossless,
    Year,
    Duration,
    Bitrate,
    SampleRate,
    Rating,
    PlayCount,
    SkipCount,
    Added,
    LastPlayed,
    Liked,
    Label,
    Root,
};

enum class Op : std::uint8_t {
    Is,
    IsNot,
    Contains,
    NotContains,
    StartsWith,
    Gt,
    Gte,
    Lt,
    Lte,
    Between,
    InLastDays,
    NotInLastDays,
    Before,
    After,
    IsSet,
    NotSet,
};

// Bool, Int, Text or Range ([low, high]); untagged on the wire.
struct RuleValue : std::variant<bool, std::int64_t, std::string, std::array<std::int64_t, 2>> {
    using variant::variant;
};

struct Rule {
    Field field = Field::Title;
    Op op = Op::Is;
    std::optional<RuleValue> value;
    bool operator==(const Rule&) const = default;
};

struct Group {
    Match match = Match::All;
    std::vector<Rule> rules;
    bool operator==(const Group&) const = default;
};

// An entry of the top-level list: a rule or a group; tagged inside by "type".
struct Node : std::variant<Rule, Group> {
    using variant::variant;
};

enum class SortBy : std::uint8_t {
    Artist,
    Album,
    Title,
    Year,
    Duration,
    Added,
    Rating,
    PlayCount,
    LastPlayed,
};

enum class SortDirection : std::uint8_t { Asc, Desc };

struct SortSpec {
    SortBy by = SortBy::Artist;
    SortDirection dir = SortDirection::Asc;
    std::optional<std::uint32_t> limit;
    bool live = true;
    bool operator==(const SortSpec&) const = default;
};

struct SmartRules {
    std::uint32_t version = 1;
    Match match = Match::All;
    std::vector<Node> rules;
    SortSpec sort;
    bool operator==(const SmartRules&) const = default;
};

struct Preset {
    std::string key;
    SmartRules rules;
    bool operator==(const Preset&) const = default;
};

// The one error of the rule document.
struct SmartRulesError {
    enum class Kind : std::uint8_t {
        Version,
        TooManyRules,
        TooManyGroups,
        OpNotAllowed,
        BadValue,
        BadLimit,
        Unreadable,
    };
    Kind kind = Kind::Unreadable;
    std::uint32_t version = 0;  // the version read, for Kind::Version

    // "unsupported rules version 2", "too many rules (at most 50)", ...
    std::string display() const;
    bool operator==(const SmartRulesError&) const = default;
};

using SmartRulesStatus = std::expected<void, SmartRulesError>;

// The first failure of the document, in the fixed order: version, counts, each entry's rules
// with the group count after each entry, the limit.
SmartRulesStatus validate_rules(const SmartRules& rules);
// One rule: the operator must apply to the field, then the value must fit both.
SmartRulesStatus check_rule(const Rule& rule);
// The same per-rule check under the name the smart-playlist code uses.
inline SmartRulesStatus check_smart_rule(const Rule& rule) {
    return check_rule(rule);
}

}  // namespace zuno::domain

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

// The description of a two-way sort direction (`Asc` "asc", `Desc` "desc", snake case), shared
// by every direction type of the program.
template <class E>
ChoiceDesc<E> sort_direction_description(std::string_view name, std::string_view module_path,
                                         std::initializer_list<std::string_view> docs = {}) {
    return choice<E>(name, module_path)
        .doc(docs)
        .rename_all(Rename::SnakeCase)
        .variants({variant(E::Asc, "Asc"), variant(E::Desc, "Desc")});
}

template <>
struct Declare<SortDirection> {
    static const auto& get() {
        static const auto d =
            sort_direction_description<SortDirection>("SortDirection", "zuno_domain::smart_rules");
        return d;
    }
};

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

}  // namespace zuno::domain::wire
