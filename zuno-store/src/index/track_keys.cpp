/*
 * Builds the per-track key tables with four queries on one connection. The first fixes the
 * ascending list of present ids, and a track's index in that list is the place stored everywhere
 * else. The later queries find places by binary search in it, so they must run after it, and rows
 * of tracks not in the list are dropped. Last, each key's list is sorted and rid of repeats. An
 * error from any query is returned in place of the half-filled tables.
 */
#include "index/track_keys.hpp"

#include <algorithm>
#include <string_view>

#include "lib/sqlite/rows.hpp"

namespace zuno::store::index {
namespace {

// The present tracks in id order, with the album the track names and that album row's artist.
constexpr std::string_view kPresentTrackKeysSql =
    "SELECT t.id, t.album_id, al.album_artist_id, t.year FROM tracks t\n"
    "  LEFT JOIN albums al ON al.id = t.album_id\n"
    " WHERE +t.missing_since IS NULL AND +t.root_offline = 0 ORDER BY t.id";
// Grouping gives one row per track, so each place is written at most once. Tracks without a
// counted play have no row here.
constexpr std::string_view kCountedPlaysSql =
    "SELECT track_id, COUNT(*), MAX(started_at) FROM play_events WHERE counted = 1\n"
    " GROUP BY track_id";
// No order is asked for, so places arrive in any order and rely on the later sort.
constexpr std::string_view kMainArtistsSql =
    "SELECT track_id, artist_id FROM track_artists WHERE role = 'main'";
constexpr std::string_view kGenresSql = "SELECT track_id, genre_id FROM track_genres";

// The place of a present track, or nothing for a track that is not present.
std::optional<std::uint32_t> present_place(const std::vector<std::int64_t>& ids, std::int64_t id) {
    // Needs ids in ascending order. With ids 4, 9 and 15, looking up 9 gives place 1, while 10
    // lands on 15 and gives nothing; 20 lands on the end, which must be tested before it is read.
    const auto found = std::lower_bound(ids.begin(), ids.end(), id);
    if (found == ids.end() || *found != id)
        return std::nullopt;
    return static_cast<std::uint32_t>(found - ids.begin());
}

// Every (track, key) row of `sql` whose track is present, filed under its key.
std::expected<void, sqlite::Error> read_track_key_rows(sqlite::Connection& connection,
                                                       std::string_view sql,
                                                       const std::vector<std::int64_t>& ids,
                                                       TrackKeys::KeyPlaces& into) {
    auto visited = sqlite::visit_rows(
        connection, sql, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            const auto [track, key] = *values;
            if (const auto place = present_place(ids, track))
                into[key].push_back(*place);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return {};
}

// Sorting must come first, since unique removes only neighbouring repeats: 5, 2, 5 becomes 2, 5.
// The fixed order also keeps the comparison of two tables free of the order in which rows were
// read.
void sort_key_places(TrackKeys::KeyPlaces& keys) {
    for (auto& [key, places] : keys) {
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        places.shrink_to_fit();
    }
}

// An estimate: one pointer per bucket, and per key its entry, two pointers for the node's upkeep
// and the list's capacity. A list with capacity 3 adds 12 bytes for its places.
std::size_t key_places_bytes(const TrackKeys::KeyPlaces& keys) {
    std::size_t total = keys.bucket_count() * sizeof(void*);
    for (const auto& [key, places] : keys)
        total += sizeof(TrackKeys::KeyPlaces::value_type) + 2 * sizeof(void*) +
                 places.capacity() * sizeof(std::uint32_t);
    return total;
}

}  // namespace

// Counts capacity rather than size, so spare room in the vectors is included; the object's own
// size is not.
std::size_t TrackKeys::bytes() const {
    return ids.capacity() * sizeof(std::int64_t) + plays.capacity() * sizeof(std::int64_t) +
           last_played.capacity() * sizeof(std::optional<std::int64_t>) +
           key_places_bytes(by_artist) + key_places_bytes(by_genre) + key_places_bytes(by_album) +
           key_places_bytes(by_album_artist) + key_places_bytes(by_decade);
}

std::expected<TrackKeys, sqlite::Error> read_track_keys(sqlite::Connection& connection) {
    TrackKeys keys;
    auto visited = sqlite::visit_rows(
        connection, kPresentTrackKeysSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values =
                sqlite::columns<std::int64_t, std::optional<std::int64_t>,
                                std::optional<std::int64_t>, std::optional<std::int64_t>>()(row);
            if (!values)
                return std::unexpected(values.error());
            const auto [id, album, album_artist, year] = *values;
            // Taken before the id is appended, so it equals the index the id is about to get.
            const auto place = static_cast<std::uint32_t>(keys.ids.size());
            keys.ids.push_back(id);
            if (album)
                keys.by_album[*album].push_back(place);
            // Empty when the track has no album, when the album row is missing or when that row
            // names no artist; the track is then left out of this table only.
            if (album_artist)
                keys.by_album_artist[*album_artist].push_back(place);
            // Integer division groups the years: 1987 and 1980 give 198, 1990 gives 199. A
            // missing, zero or negative year gets no decade.
            if (year && *year > 0)
                keys.by_decade[*year / 10].push_back(place);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    // Sized only once the ids are complete, so a place found below is a valid index. Tracks the
    // next query doesn't mention keep 0 plays and no last play.
    keys.plays.assign(keys.ids.size(), 0);
    keys.last_played.assign(keys.ids.size(), std::nullopt);
    auto plays = sqlite::visit_rows(
        connection, kCountedPlaysSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::int64_t, std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            const auto [track, count, last] = *values;
            if (const auto place = present_place(keys.ids, track)) {
                keys.plays[*place] = count;
                keys.last_played[*place] = last;
            }
            return {};
        });
    if (!plays)
        return std::unexpected(plays.error());
    if (auto read = read_track_key_rows(connection, kMainArtistsSql, keys.ids, keys.by_artist);
        !read)
        return std::unexpected(read.error());
    if (auto read = read_track_key_rows(connection, kGenresSql, keys.ids, keys.by_genre); !read)
        return std::unexpected(read.error());
    // The album, album artist and decade lists were filled in id order and already ascend, so for
    // them this only trims spare capacity; the artist and genre lists need the sort.
    for (auto* kind :
         {&keys.by_artist, &keys.by_genre, &keys.by_album, &keys.by_album_artist, &keys.by_decade})
        sort_key_places(*kind);
    return keys;
}

}  // namespace zuno::store::index
