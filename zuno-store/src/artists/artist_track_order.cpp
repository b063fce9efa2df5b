// The ids of an artist's present songs in discography order: album songs first, then by the
// album's year (undated last), sort title without ASCII case, album id, disc, track number, the
// song's title without ASCII case and its id. The songs' sort keys are read without an ORDER BY
// and sorted here: SQLite's sorting of the keys, NOCASE texts among them, cost about two thirds
// of the statement. Every key is compared as SQLite compares it and the order ends on the id, so
// the ids and their order are the statement's.
#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "artists/artist_page_reads.hpp"
#include "artists/artist_sql.hpp"
#include "index/nocase_order.hpp"
#include "lib/sqlite/rows.hpp"

namespace zuno::store::artists {
namespace {

bool before_in_discography(const SongOrderKey& left, const SongOrderKey& right) {
    if (left.without_album != right.without_album)
        return right.without_album;
    if (left.year != right.year)
        return left.year < right.year;
    // Songs without an album have none of the album's keys: they are equal there, as NULLs are.
    if (!left.without_album) {
        if (const int order = index::nocase_compare(left.album_title, right.album_title);
            order != 0)
            return order < 0;
        if (left.album_id != right.album_id)
            return left.album_id < right.album_id;
    }
    if (left.disc != right.disc)
        return left.disc < right.disc;
    if (left.number != right.number)
        return left.number < right.number;
    if (const int order = index::nocase_compare(left.title, right.title); order != 0)
        return order < 0;
    return left.id < right.id;
}

std::expected<SongOrderKey, sqlite::Error> song_order_key(const sqlite::Statement& statement) {
    auto values =
        sqlite::columns<std::int64_t, std::optional<std::int64_t>, std::int64_t,
                        std::optional<std::string>, std::int64_t, std::int64_t, std::string>()(
            statement);
    if (!values)
        return std::unexpected(values.error());
    auto& [id, album_id, year, album_title, disc, number, title] = *values;
    SongOrderKey key;
    key.without_album = !album_id.has_value();
    key.year = year;
    key.album_title = album_title.value_or(std::string());
    key.album_id = album_id.value_or(0);
    key.disc = disc;
    key.number = number;
    key.title = std::move(title);
    key.id = id;
    return key;
}

}  // namespace

std::expected<std::vector<SongOrderKey>, sqlite::Error> read_song_order_keys(
    sqlite::Connection& connection, std::int64_t artist_id, std::optional<std::int64_t> half) {
    // From the artist's songs (each once: UNION) to their rows by id, CROSS JOIN keeping that
    // order.
    static const std::string sql = fmt::format(
        "SELECT t.id, al.id, COALESCE(al.year, 9999), COALESCE(al.sort_title, al.title),\n"
        "COALESCE(t.disc_no, 1), COALESCE(t.track_no, 0), t.title\n"
        "FROM (\n{}\n) songs\n"
        "CROSS JOIN tracks t ON t.id = songs.track_id\n"
        "LEFT JOIN albums al ON al.id = t.album_id\n"
        "WHERE (?2 < 0 OR songs.track_id % 2 = ?2) AND t.missing_since IS NULL AND "
        "t.root_offline = 0",
        kArtistTrackIdsQuery);
    return sqlite::collect_rows(connection, sql, &song_order_key, artist_id, half.value_or(-1));
}

std::vector<std::int64_t> ids_in_discography_order(std::vector<SongOrderKey> keys,
                                                   std::int64_t limit) {
    const auto clamped = static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 1, 10'000));
    const auto kept = std::min(clamped, keys.size());
    std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(kept), keys.end(),
                      &before_in_discography);
    std::vector<std::int64_t> ids;
    ids.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        ids.push_back(keys[i].id);
    return ids;
}

std::expected<std::vector<std::int64_t>, sqlite::Error> read_track_ids(
    sqlite::Connection& connection, std::int64_t artist_id, std::int64_t limit) {
    auto keys = read_song_order_keys(connection, artist_id, std::nullopt);
    if (!keys)
        return std::unexpected(keys.error());
    return ids_in_discography_order(std::move(*keys), limit);
}

}  // namespace zuno::store::artists
