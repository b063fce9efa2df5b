#pragma once
// The statement of smart shuffle and the weighted order of its rows, for any select list and
// row decoder (the operation reads full track rows; the order does not depend on them).
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "tracks/column_lookup.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/weighted_order.hpp"

namespace zuno::store::radio {

inline constexpr std::string_view kShuffleSource =
    ", COALESCE(h.plays, 0) AS play_count, h.last_played AS last_played_at\n"
    "  FROM tracks t\n"
    "  LEFT JOIN albums al ON al.id = t.album_id\n"
    "  LEFT JOIN artists aa ON aa.id = al.album_artist_id\n"
    "  LEFT JOIN (SELECT track_id, COUNT(*) AS plays, MAX(started_at) AS last_played\n"
    "               FROM play_events WHERE counted = 1 GROUP BY track_id) h\n"
    "    ON h.track_id = t.id\n"
    " WHERE t.missing_since IS NULL AND t.root_offline = 0";

inline std::string smart_shuffle_sql(std::string_view select_list, domain::ShuffleMode mode) {
    return "SELECT " + std::string(select_list) + std::string(kShuffleSource) +
           std::string(smart_shuffle_condition(mode));
}

// Every row the mode draws from, decoded by `decode` (Statement& -> expected<Row, Error>), in
// the weighted random order of the mode's weights.
template <class Row, class Decode>
std::expected<std::vector<Row>, sqlite::Error> smart_shuffle_order(
    sqlite::Connection& db, domain::ShuffleMode mode, std::int64_t now_ms,
    std::string_view select_list, Decode&& decode, RandomSource& random) {
    auto statement = db.prepare(smart_shuffle_sql(select_list, mode));
    if (!statement)
        return std::unexpected(statement.error());
    if (mode == domain::ShuffleMode::TimeMachine)
        if (auto bound = statement->bind(1, time_machine_cutoff(now_ms)); !bound)
            return std::unexpected(bound.error());
    // The weight's columns are looked up once, on the first row.
    std::optional<int> plays_column;
    std::optional<int> last_column;
    auto weighted = sqlite::collect_rows(
        *statement,
        [&](sqlite::Statement& s) -> std::expected<std::pair<Row, double>, sqlite::Error> {
            if (!plays_column) {
                auto plays = tracks::column_index(s, "play_count");
                auto last = tracks::column_index(s, "last_played_at");
                if (!plays)
                    return std::unexpected(plays.error());
                if (!last)
                    return std::unexpected(last.error());
                plays_column = *plays;
                last_column = *last;
            }
            auto plays = s.int64_at(*plays_column);
            if (!plays)
                return std::unexpected(plays.error());
            auto last = s.optional_int64_at(*last_column);
            if (!last)
                return std::unexpected(last.error());
            auto row = decode(s);
            if (!row)
                return std::unexpected(row.error());
            return std::pair{std::move(*row), smart_shuffle_weight(mode, *plays, *last, now_ms)};
        });
    if (!weighted)
        return std::unexpected(weighted.error());
    std::vector<double> weights;
    weights.reserve(weighted->size());
    for (const auto& entry : *weighted)
        weights.push_back(entry.second);
    std::vector<Row> ordered;
    ordered.reserve(weighted->size());
    for (const auto position : weighted_order(weights, random))
        ordered.push_back(std::move((*weighted)[position].first));
    return ordered;
}

}  // namespace zuno::store::radio
