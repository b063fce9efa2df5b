#include "index/track_orders.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>

#include "index/nocase_order.hpp"
#include "lib/sqlite/rows.hpp"

namespace zuno::store::index {
namespace {

using domain::TrackSortDto;

// Every present track with the keys of the list's orders, in one pass over the table: a walk of
// each order's index would look up every row in the table to test it for presence.
constexpr std::string_view kTrackOrderKeysSql =
    "SELECT t.id, t.title, t.artist_text, t.album_title, t.disc_no, t.track_no, t.year, "
    "t.duration_ms, t.added_at, COALESCE(r.stars, 0) FROM tracks t NOT INDEXED LEFT JOIN "
    "ratings r ON r.track_id = t.id WHERE t.missing_since IS NULL AND t.root_offline = 0";

// A nullable integer key as SQLite orders it: NULL first.
using NullableKey = std::pair<bool, std::int64_t>;

NullableKey nullable_key(const std::optional<std::int64_t>& value) {
    return {value.has_value(), value.value_or(0)};
}

struct TrackKeys {
    std::vector<std::int64_t> ids;
    std::vector<std::string> titles, artists, albums;
    std::vector<NullableKey> discs, track_numbers, years;
    std::vector<std::int64_t> durations, added, stars;
};

std::expected<TrackKeys, sqlite::Error> read_track_keys(sqlite::Connection& connection) {
    TrackKeys keys;
    auto visited = sqlite::visit_rows(
        connection, kTrackOrderKeysSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::string, std::string, std::string,
                                          std::optional<std::int64_t>, std::optional<std::int64_t>,
                                          std::optional<std::int64_t>, std::int64_t, std::int64_t,
                                          std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            auto& [id, title, artist, album, disc, track, year, duration, added, stars] = *values;
            keys.ids.push_back(id);
            keys.titles.push_back(std::move(title));
            keys.artists.push_back(std::move(artist));
            keys.albums.push_back(std::move(album));
            keys.discs.push_back(nullable_key(disc));
            keys.track_numbers.push_back(nullable_key(track));
            keys.years.push_back(nullable_key(year));
            keys.durations.push_back(duration);
            keys.added.push_back(added);
            keys.stars.push_back(stars);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return keys;
}

std::vector<std::uint32_t> positions(std::size_t count) {
    std::vector<std::uint32_t> out(count);
    std::iota(out.begin(), out.end(), 0u);
    return out;
}

// Each text's rank under NOCASE: texts equal under it share a rank, so that the orders compare
// small integers instead of texts.
std::vector<std::uint32_t> nocase_ranks(const std::vector<std::string>& texts) {
    auto order = positions(texts.size());
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return nocase_compare(texts[a], texts[b]) < 0;
    });
    std::vector<std::uint32_t> ranks(texts.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && nocase_compare(texts[order[i - 1]], texts[order[i]]) != 0)
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

// The ids in the ascending order of `key` (a tuple per position, ending with the id).
template <class Key>
std::vector<std::int64_t> ids_by(const TrackKeys& keys, Key key) {
    auto order = positions(keys.ids.size());
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    std::vector<std::int64_t> ids;
    ids.reserve(order.size());
    for (const auto at : order)
        ids.push_back(keys.ids[at]);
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
    auto read = read_track_keys(connection);
    if (!read)
        return std::unexpected(read.error());
    const TrackKeys& k = *read;
    const auto title = nocase_ranks(k.titles);
    const auto artist = nocase_ranks(k.artists);
    const auto album = nocase_ranks(k.albums);
    // The keys of each sort as the list's ORDER BY gives them, the id last.
    TrackOrders orders;
    const auto at = [](TrackSortDto sort) { return static_cast<std::size_t>(sort); };
    orders.ascending[at(TrackSortDto::Artist)] = ids_by(k, [&](std::uint32_t i) {
        return std::tuple(artist[i], album[i], k.discs[i], k.track_numbers[i], title[i], k.ids[i]);
    });
    orders.ascending[at(TrackSortDto::Album)] = ids_by(k, [&](std::uint32_t i) {
        return std::tuple(album[i], artist[i], k.discs[i], k.track_numbers[i], title[i], k.ids[i]);
    });
    orders.ascending[at(TrackSortDto::Title)] =
        ids_by(k, [&](std::uint32_t i) { return std::tuple(title[i], k.ids[i]); });
    orders.ascending[at(TrackSortDto::Year)] =
        ids_by(k, [&](std::uint32_t i) { return std::tuple(k.years[i], artist[i], k.ids[i]); });
    orders.ascending[at(TrackSortDto::Duration)] =
        ids_by(k, [&](std::uint32_t i) { return std::tuple(k.durations[i], k.ids[i]); });
    orders.ascending[at(TrackSortDto::Added)] =
        ids_by(k, [&](std::uint32_t i) { return std::tuple(k.added[i], k.ids[i]); });
    orders.ascending[at(TrackSortDto::Rating)] = ids_by(k, [&](std::uint32_t i) {
        return std::tuple(k.stars[i], artist[i], album[i], k.track_numbers[i], k.ids[i]);
    });
    return orders;
}

}  // namespace zuno::store::index
