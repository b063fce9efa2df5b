/*
 * Gathers track ids by running up to five queries, one per kind of key, on the same connection.
 * Each query takes its whole key set as one bound JSON array, so the SQL text stays fixed however
 * many keys the profile has. The ids land in one vector, which is sorted and stripped of repeats
 * at the end. The first SQL error ends the call and drops the ids gathered so far.
 */
#include "radio/shared_track_ids.hpp"

#include <algorithm>
#include <string_view>

#include "lib/sqlite/rows.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::radio {

namespace {

// One statement per kind of key, each taking the profile's keys as a JSON array of ids.
constexpr std::string_view kByArtist =
    "SELECT ta.track_id FROM track_artists ta\n"
    " WHERE ta.role = 'main' AND ta.artist_id IN (SELECT value FROM json_each(?1))";
constexpr std::string_view kByGenre =
    "SELECT tg.track_id FROM track_genres tg WHERE tg.genre_id IN (SELECT value FROM "
    "json_each(?1))";
constexpr std::string_view kByAlbum =
    "SELECT ab.id FROM tracks ab WHERE ab.album_id IN (SELECT value FROM json_each(?1))";
// The album artist is stored on the album, so tracks are reached through `album_id`; a track
// without an album never matches.
constexpr std::string_view kByAlbumArtist =
    "SELECT aa.id FROM albums a JOIN tracks aa ON aa.album_id = a.id\n"
    " WHERE a.album_artist_id IN (SELECT value FROM json_each(?1))";
// The tracks of a decade come from the present-tracks year index.
constexpr std::string_view kByDecade =
    "SELECT dy.id FROM json_each(?1) d CROSS JOIN tracks dy\n"
    "    ON dy.year BETWEEN d.value * 10 AND d.value * 10 + 9\n"
    " WHERE +dy.missing_since IS NULL AND +dy.root_offline = 0 AND dy.year > 0";

// The map's iteration order is unspecified, which does no harm: the array serves only as a set of
// keys, and the ids are sorted later.
std::string profile_keys_json(const std::unordered_map<std::int64_t, double>& map) {
    std::vector<std::int64_t> keys;
    keys.reserve(map.size());
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return ids_json_array(keys);
}

}  // namespace

std::expected<std::vector<std::int64_t>, sqlite::Error> shared_track_ids(
    sqlite::Connection& db, const TasteProfile& profile) {
    const std::pair<std::string_view, const std::unordered_map<std::int64_t, double>*> kinds[] = {
        {kByArtist, &profile.artists}, {kByGenre, &profile.genres},
        {kByAlbum, &profile.albums},   {kByAlbumArtist, &profile.album_artists},
        {kByDecade, &profile.decades},
    };
    std::vector<std::int64_t> ids;
    for (const auto& [sql, keys] : kinds) {
        if (keys->empty())
            continue;
        auto statement = db.prepare(sql);
        if (!statement)
            return std::unexpected(statement.error());
        if (auto bound = statement->bind(1, profile_keys_json(*keys)); !bound)
            return std::unexpected(bound.error());
        for (;;) {
            auto more = statement->step();
            if (!more)
                return std::unexpected(more.error());
            if (!*more)
                break;
            auto id = statement->int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            ids.push_back(*id);
        }
    }
    // A track sharing several keys arrives once per match, and `unique` drops only neighbouring
    // repeats, so the sort must come first: 7, 3, 7 becomes 3, 7, 7 and then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace zuno::store::radio
