#pragma once
// Dropping one of the play statistics triggers inside the caller's transaction and making it
// again from its own stored text, for writes that keep the statistics themselves once per track
// instead of play by play. The schema ends as it was; nothing of it stays unless the
// transaction commits.
#include <expected>
#include <string>
#include <string_view>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::history {

inline constexpr std::string_view kStatsInsertTrigger = "trg_play_events_stats_insert";
inline constexpr std::string_view kStatsDeleteTrigger = "trg_play_events_stats_delete";

// Drops the trigger `name` and gives its stored text to make it again with, empty when the
// schema has none.
std::expected<std::string, sqlite::Error> drop_stats_trigger(sqlite::Connection& connection,
                                                             std::string_view name);

// Makes the trigger that `drop_stats_trigger` dropped again, from its own text (nothing for an
// empty text).
std::expected<void, sqlite::Error> make_stats_trigger(sqlite::Connection& connection,
                                                      const std::string& text);

}  // namespace zuno::store::history
