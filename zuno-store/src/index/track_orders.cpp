#include "index/track_orders.hpp"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "lib/sqlite/rows.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::store::index {
namespace {

using domain::TrackSortDto;

// The list's own statement without its window: each order but the rating's is a walk of its
// index of present tracks, which holds every column the walk reads.
constexpr std::string_view kPresentTrackIdsSql =
    "SELECT t.id FROM tracks t WHERE +t.missing_since IS NULL AND +t.root_offline = 0 ORDER BY ";

// The rating order's keys after the rating, walked in the index kept for them.
constexpr std::string_view kRatingTieWalkSql =
    "SELECT t.id FROM tracks t WHERE +t.missing_since IS NULL AND +t.root_offline = 0 ORDER BY "
    "t.artist_text COLLATE NOCASE ASC, t.album_title COLLATE NOCASE ASC, t.track_no ASC, t.id ASC";
constexpr std::string_view kTrackRatingsSql =
    "SELECT track_id, stars FROM ratings ORDER BY track_id";

std::expected<std::vector<std::int64_t>, sqlite::Error> read_ordered_ids(
    sqlite::Connection& connection, std::string_view sql, std::size_t expected_count) {
    std::vector<std::int64_t> ids;
    ids.reserve(expected_count);
    auto visited = sqlite::visit_rows(
        connection, sql, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            ids.push_back(*id);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return ids;
}

// The rating order: the tracks in the order of the rating's tie keys, then ordered by their
// rating alone (an unrated track counts as 0, as COALESCE(r.stars, 0) gives it), keeping the
// order among equal ratings.
std::expected<std::vector<std::int64_t>, sqlite::Error> read_rating_order(
    sqlite::Connection& connection, std::size_t expected_count) {
    auto ratings = sqlite::collect_rows(connection, kTrackRatingsSql,
                                        sqlite::columns<std::int64_t, std::int64_t>());
    if (!ratings)
        return std::unexpected(ratings.error());
    auto ties = read_ordered_ids(connection, kRatingTieWalkSql, expected_count);
    if (!ties)
        return std::unexpected(ties.error());
    std::vector<std::pair<std::int64_t, std::int64_t>> rated;  // stars, id
    rated.reserve(ties->size());
    for (const auto id : *ties) {
        const auto found = std::lower_bound(
            ratings->begin(), ratings->end(), id,
            [](const auto& rating, std::int64_t track) { return std::get<0>(rating) < track; });
        rated.emplace_back(
            found != ratings->end() && std::get<0>(*found) == id ? std::get<1>(*found) : 0, id);
    }
    std::stable_sort(rated.begin(), rated.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int64_t> ids;
    ids.reserve(rated.size());
    for (const auto& [stars, id] : rated)
        ids.push_back(id);
    return ids;
}

}  // namespace

const std::vector<std::int64_t>& TrackOrders::order(TrackSortDto sort) const {
    const auto at = static_cast<std::size_t>(sort);
    return ascending[at < kSorts ? at : static_cast<std::size_t>(TrackSortDto::Artist)];
}

std::size_t TrackOrders::bytes() const {
    std::size_t total = 0;
    for (const auto& ids : ascending)
        total += ids.capacity() * sizeof(std::int64_t);
    return total;
}

std::expected<TrackOrders, sqlite::Error> read_track_orders(sqlite::Connection& connection) {
    TrackOrders orders;
    std::size_t count = 0;
    for (std::size_t at = 0; at < TrackOrders::kSorts; ++at) {
        const auto sort = static_cast<TrackSortDto>(at);
        auto ids = sort == TrackSortDto::Rating
                       ? read_rating_order(connection, count)
                       : read_ordered_ids(
                             connection,
                             std::string(kPresentTrackIdsSql) +
                                 push_order_by(sort, domain::SortDirDto::Asc, SearchPlanKind::None),
                             count);
        if (!ids)
            return std::unexpected(ids.error());
        count = ids->size();
        orders.ascending[at] = std::move(*ids);
    }
    return orders;
}

}  // namespace zuno::store::index
