#pragma once
// The rows smart shuffle draws from and their weighted order, for any select list and row decoder
// (the operation reads full track rows; the order does not depend on them). The rows are those of
// the plain statement, in its order: every present track in id order with its counted plays,
// narrowed by the mode. The tracks drawn and their weights are read first, from the counted-plays
// index and the present tracks' ids; the full rows are read after them, and a track the mode
// leaves out is not decoded.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/track_keys.hpp"
#include "lib/memory/huge_pages.hpp"
#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "tracks/column_lookup.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/weighted_order.hpp"

namespace zuno::store::radio {

// The presence test is written with a unary plus so that the table is read in id order, row
// after row, instead of through the missing-since index with a seek into the table for each row.
// The table alone is read: a select list that needs album names takes them by `t.album_id` from
// an `AlbumNameTable` rather than joining the albums and artists for every row.
inline constexpr std::string_view kShuffleTrackSource =
    "\n  FROM tracks t\n"
    " WHERE +t.missing_since IS NULL AND +t.root_offline = 0\n"
    " ORDER BY t.id";

// The tracks a mode draws, in id order, each with its weight.
struct DrawnTracks {
    std::vector<std::int64_t> ids;
    std::vector<double> weights;
};

// Read on the caller's transaction: the counted plays grouped from their index in track order,
// met with the ids of the present tracks in id order.
std::expected<DrawnTracks, sqlite::Error> drawn_tracks(sqlite::Connection& db,
                                                       domain::ShuffleMode mode,
                                                       std::int64_t now_ms);
// The same from the catalogue index's keys, which hold the same figures for the present tracks.
DrawnTracks drawn_tracks(const index::TrackKeys& keys, domain::ShuffleMode mode,
                         std::int64_t now_ms);

// Steps the full rows of the present tracks in id order and calls `visit(statement, i)` for the
// row of `ids[i]`, every drawn id once; the other rows are stepped over undecoded.
template <class Visit>
std::expected<void, sqlite::Error> for_each_drawn_row(sqlite::Connection& db,
                                                      std::string_view select_list,
                                                      const std::vector<std::int64_t>& ids,
                                                      Visit&& visit) {
    auto statement =
        db.prepare("SELECT " + std::string(select_list) + std::string(kShuffleTrackSource));
    if (!statement)
        return std::unexpected(statement.error());
    std::optional<int> id_column;
    std::size_t next = 0;
    while (next < ids.size()) {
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
        if (*id != ids[next])
            continue;
        if (auto done = visit(*statement, next); !done)
            return done;
        ++next;
    }
    if (next != ids.size())
        return std::unexpected(sqlite::mismatch_error("a drawn track has no row"));
    return {};
}

// The drawn rows made straight into their places in the weighted order: the order is drawn from
// the ids and weights first, then `fill(statement, out)` writes each row into a default `Out` at
// its final position, so no row is kept or moved in between.
template <class Out, class Fill>
std::expected<std::vector<Out>, sqlite::Error> smart_shuffle_in_place(
    sqlite::Connection& db, domain::ShuffleMode mode, std::int64_t now_ms,
    std::string_view select_list, Fill&& fill, RandomSource& random) {
    auto transaction = sqlite::Transaction::begin(db);
    if (!transaction)
        return std::unexpected(transaction.error());
    auto drawn = drawn_tracks(db, mode, now_ms);
    if (!drawn)
        return std::unexpected(drawn.error());
    const auto order = weighted_order(drawn->weights, random);
    std::vector<std::size_t> place(order.size());
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        place[order[rank]] = rank;
    // The list is made whole before any row is read: reserved, hinted (a library's records are
    // tens of megabytes of fresh memory), then filled with defaults.
    std::vector<Out> out;
    out.reserve(order.size());
    memory::advise_huge_pages(out.data(), order.size() * sizeof(Out));
    out.resize(order.size());
    auto read = for_each_drawn_row(db, select_list, drawn->ids,
                                   [&](sqlite::Statement& statement, std::size_t i) {
                                       return fill(statement, out[place[i]]);
                                   });
    if (!read)
        return std::unexpected(read.error());
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(committed.error());
    return out;
}

// Every drawn row decoded by `decode` (Statement& -> expected<Row, Error>), in the weighted order.
template <class Row, class Decode>
std::expected<std::vector<Row>, sqlite::Error> smart_shuffle_order(
    sqlite::Connection& db, domain::ShuffleMode mode, std::int64_t now_ms,
    std::string_view select_list, Decode&& decode, RandomSource& random) {
    return smart_shuffle_in_place<Row>(
        db, mode, now_ms, select_list,
        [&](sqlite::Statement& statement, Row& slot) -> std::expected<void, sqlite::Error> {
            auto row = decode(statement);
            if (!row)
                return std::unexpected(row.error());
            slot = std::move(*row);
            return {};
        },
        random);
}

}  // namespace zuno::store::radio
