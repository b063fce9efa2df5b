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

#include "zuno/domain/smart_rules_error.hpp"
#include "zuno/domain/wire/io.hpp"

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

ZUNO_WIRE_CHOICE_CODEC(Match);
ZUNO_WIRE_CHOICE_CODEC(Field);
ZUNO_WIRE_CHOICE_CODEC(Op);
ZUNO_WIRE_CODEC(RuleValue);
ZUNO_WIRE_RECORD_CODEC(Rule);
ZUNO_WIRE_RECORD_CODEC(Group);
ZUNO_WIRE_CODEC(Node);
ZUNO_WIRE_CHOICE_CODEC(SortBy);
ZUNO_WIRE_CHOICE_CODEC(SortDirection);
ZUNO_WIRE_RECORD_CODEC(SortSpec);
ZUNO_WIRE_RECORD_CODEC(SmartRules);
ZUNO_WIRE_RECORD_CODEC(Preset);

}  // namespace zuno::domain::wire
