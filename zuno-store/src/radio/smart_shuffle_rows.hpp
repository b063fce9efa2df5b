#pragma once
// The rows smart shuffle draws from and their weighted order, for any select list and row decoder
// (the operation reads full track rows; the order does not depend on them). The rows are those of
// the plain statement, in its order: every present track in id order with its counted plays,
// narrowed by the mode. The play figures are read first, grouped from the counted-plays index in
// track order, and met with the tracks as both are walked; a track the mode leaves out is not
// decoded.
#include <algorithm>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "tracks/column_lookup.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/weighted_order.hpp"

namespace zuno::store::radio {

inline constexpr std::string_view kShuffleTrackSource =
    "\n  FROM tracks t\n"
    "  LEFT JOIN albums al ON al.id = t.album_id\n"
    "  LEFT JOIN artists aa ON aa.id = al.album_artist_id\n"
    " WHERE t.missing_since IS NULL AND t.root_offline = 0\n"
    " ORDER BY t.id";

inline constexpr std::string_view kCountedPlayFigures =
    "SELECT track_id, COUNT(*), MAX(started_at) FROM play_events WHERE counted = 1\n"
    " GROUP BY track_id ORDER BY track_id";

// One track's counted plays: how many and the start of the newest.
struct PlayFigures {
    std::int64_t track_id = 0;
    std::int64_t plays = 0;
    std::int64_t last_played = 0;
};

// The rows a mode draws from, in the plain statement's order, and the weighted order of them.
template <class Row>
struct ShuffledRows {
    std::vector<Row> rows;
    std::vector<std::size_t> order;  // positions in `rows`
};

// Whether the mode draws a track with these figures (none: the track has no counted play).
inline bool drawn_by(domain::ShuffleMode mode, const PlayFigures* figures, std::int64_t cutoff) {
    switch (mode) {
        case domain::ShuffleMode::Favorites:
            return figures != nullptr && figures->plays > 0;
        case domain::ShuffleMode::TimeMachine:
            return figures != nullptr && figures->plays > 0 && figures->last_played < cutoff;
        case domain::ShuffleMode::Standard:
        case domain::ShuffleMode::DustOff:
            break;
    }
    return true;
}

// Every row the mode draws from, decoded by `decode` (Statement& -> expected<Row, Error>), with
// the weighted random order of the mode's weights. Both reads share one snapshot.
template <class Row, class Decode>
std::expected<ShuffledRows<Row>, sqlite::Error> smart_shuffle_rows(
    sqlite::Connection& db, domain::ShuffleMode mode, std::int64_t now_ms,
    std::string_view select_list, Decode&& decode, RandomSource& random) {
    auto transaction = sqlite::Transaction::begin(db);
    if (!transaction)
        return std::unexpected(transaction.error());
    auto figures = sqlite::collect_rows(
        db, kCountedPlayFigures,
        [](const sqlite::Statement& s) -> std::expected<PlayFigures, sqlite::Error> {
            auto read = sqlite::columns<std::int64_t, std::int64_t, std::int64_t>()(s);
            if (!read)
                return std::unexpected(read.error());
            const auto& [track, plays, last] = *read;
            return PlayFigures{track, plays, last};
        });
    if (!figures)
        return std::unexpected(figures.error());
    auto statement =
        db.prepare("SELECT " + std::string(select_list) + std::string(kShuffleTrackSource));
    if (!statement)
        return std::unexpected(statement.error());
    // Room for every track the mode could draw: the played ones, or all.
    std::size_t room = figures->size();
    if (mode == domain::ShuffleMode::Standard || mode == domain::ShuffleMode::DustOff) {
        auto largest = sqlite::one_value<std::optional<std::int64_t>>(
            db, "SELECT MAX(id) FROM tracks", "no largest track id");
        if (!largest)
            return std::unexpected(largest.error());
        room = static_cast<std::size_t>(std::clamp<std::int64_t>(largest->value_or(0), 0, 1 << 22));
    }
    const std::int64_t cutoff = time_machine_cutoff(now_ms);
    ShuffledRows<Row> out;
    out.rows.reserve(room);
    std::vector<double> weights;
    weights.reserve(room);
    std::optional<int> id_column;
    auto next_figures = figures->begin();
    for (;;) {
        auto more = statement->step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            break;
        if (!id_column) {
            auto found = tracks::column_index(*statement, "id");
            if (!found)
                return std::unexpected(found.error());
            id_column = *found;
        }
        auto id = statement->int64_at(*id_column);
        if (!id)
            return std::unexpected(id.error());
        while (next_figures != figures->end() && next_figures->track_id < *id)
            ++next_figures;
        const PlayFigures* own = next_figures != figures->end() && next_figures->track_id == *id
                                     ? &*next_figures
                                     : nullptr;
        if (!drawn_by(mode, own, cutoff))
            continue;
        auto row = decode(*statement);
        if (!row)
            return std::unexpected(row.error());
        out.rows.push_back(std::move(*row));
        weights.push_back(smart_shuffle_weight(
            mode, own ? std::max<std::int64_t>(own->plays, 0) : 0,
            own ? std::optional<std::int64_t>(own->last_played) : std::nullopt, now_ms));
    }
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(committed.error());
    out.order = weighted_order(weights, random);
    return out;
}

// The same rows, in their weighted order.
template <class Row, class Decode>
std::expected<std::vector<Row>, sqlite::Error> smart_shuffle_order(
    sqlite::Connection& db, domain::ShuffleMode mode, std::int64_t now_ms,
    std::string_view select_list, Decode&& decode, RandomSource& random) {
    auto shuffled = smart_shuffle_rows<Row>(db, mode, now_ms, select_list,
                                            std::forward<Decode>(decode), random);
    if (!shuffled)
        return std::unexpected(shuffled.error());
    std::vector<Row> ordered;
    ordered.reserve(shuffled->rows.size());
    for (const auto position : shuffled->order)
        ordered.push_back(std::move(shuffled->rows[position]));
    return ordered;
}

}  // namespace zuno::store::radio
