#pragma once
// The present tracks of the track list without a filter, in every order the list sorts by: one
// compact array of ids per sort, ascending. Every order ends with the id, so it is total and the
// descending order is the ascending one read backwards. A window of the list is a slice of one
// array and its count the array's length; the rows of the slice are then fetched by id.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/domain/track_page_args.hpp"

namespace zuno::store::index {

struct TrackOrders {
    // By `TrackSortDto`, Artist to Rating; relevance without a text is the artist order.
    static constexpr std::size_t kSorts = 7;
    std::array<std::vector<std::int64_t>, kSorts> ascending;

    const std::vector<std::int64_t>& order(domain::TrackSortDto sort) const;
    std::size_t bytes() const;
    bool operator==(const TrackOrders&) const = default;
};

// Reads the orders in the transaction open on `connection`.
std::expected<TrackOrders, sqlite::Error> read_track_orders(sqlite::Connection& connection);

}  // namespace zuno::store::index
