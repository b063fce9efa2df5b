/*
 * Builds the fixed list of preset smart playlists. preset_rule makes a single condition, and
 * preset joins the conditions with a sort order; each preset is live and takes only tracks that
 * meet all its rules.
 */
#include "zuno/core/playlists/smart_presets.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zuno::core::playlists {
namespace {

using domain::Field;
using domain::Op;
using domain::SortBy;
using domain::SortDirection;

domain::Rule preset_rule(Field field, Op op, domain::RuleValue value) {
    return domain::Rule{.field = field, .op = op, .value = std::move(value)};
}

// Without a limit argument the sort carries no limit. As live is set, collect_snapshot_track_ids
// returns an empty optional for these rules instead of collecting ids.
domain::Preset preset(std::string key, std::vector<domain::Node> rules, SortBy by,
                      SortDirection dir, std::optional<std::uint32_t> limit = std::nullopt) {
    return domain::Preset{
        .key = std::move(key),
        .rules = domain::SmartRules{.version = 1,
                                    .match = domain::Match::All,
                                    .rules = std::move(rules),
                                    .sort = {.by = by, .dir = dir, .limit = limit, .live = true}}};
}

}  // namespace

std::vector<domain::Preset> smart_playlist_presets() {
    std::vector<domain::Preset> presets;
    // Equals the number of presets pushed below, so the vector does not grow on the way; a wrong
    // count would cost only a reallocation.
    presets.reserve(6);
    presets.push_back(preset("recentlyAdded",
                             {preset_rule(Field::Added, Op::InLastDays, std::int64_t{30})},
                             SortBy::Added, SortDirection::Desc));
    // At least one play is required, so a library with few played tracks does not fill the 100
    // places with unplayed ones.
    presets.push_back(preset("mostPlayed",
                             {preset_rule(Field::PlayCount, Op::Gte, std::int64_t{1})},
                             SortBy::PlayCount, SortDirection::Desc, 100));
    // Every match has a play count of 0, so sorting by plays would not order them; the artist
    // does.
    presets.push_back(preset("neverPlayed",
                             {preset_rule(Field::PlayCount, Op::Is, std::int64_t{0})},
                             SortBy::Artist, SortDirection::Asc));
    // Never-played tracks count as not played lately, and come first in ascending order.
    presets.push_back(preset("forgottenFavorites",
                             {preset_rule(Field::Liked, Op::Is, true),
                              preset_rule(Field::LastPlayed, Op::NotInLastDays, std::int64_t{182})},
                             SortBy::LastPlayed, SortDirection::Asc));
    // Half stars: 9 is four and a half stars or more.
    presets.push_back(preset("topRated", {preset_rule(Field::Rating, Op::Gte, std::int64_t{9})},
                             SortBy::Rating, SortDirection::Desc));
    presets.push_back(preset("lossless", {preset_rule(Field::Lossless, Op::Is, true)},
                             SortBy::Artist, SortDirection::Asc));
    return presets;
}

}  // namespace zuno::core::playlists
