/*
 * Builds radio candidates from key matches alone, in two stages. Up to five queries, one per kind
 * of key, first append flat rows of track, key and kind to one vector. That vector is then sorted
 * by track, so that one walk over it can fold each run of equal track ids into a single candidate.
 * An SQL error at any point returns the error and no candidates.
 */
#include "radio/shared_track_keys.hpp"

#include <algorithm>
#include <string_view>

#include "zuno/store/track_rows.hpp"

namespace zuno::store::radio {

namespace {

// One statement per kind of key, each taking the profile's keys as a JSON array of ids and
// giving the tracks with the key they share.
constexpr std::string_view kByArtist =
    "SELECT ta.track_id, ta.artist_id FROM track_artists ta\n"
    " WHERE ta.role = 'main' AND ta.artist_id IN (SELECT value FROM json_each(?1))";
constexpr std::string_view kByGenre =
    "SELECT tg.track_id, tg.genre_id FROM track_genres tg\n"
    " WHERE tg.genre_id IN (SELECT value FROM json_each(?1))";
constexpr std::string_view kByAlbum =
    "SELECT ab.id, ab.album_id FROM tracks ab WHERE ab.album_id IN (SELECT value FROM "
    "json_each(?1))";
constexpr std::string_view kByAlbumArtist =
    "SELECT aa.id, a.album_artist_id FROM albums a JOIN tracks aa ON aa.album_id = a.id\n"
    " WHERE a.album_artist_id IN (SELECT value FROM json_each(?1))";
// The tracks of a decade come from the present-tracks year index.
constexpr std::string_view kByDecade =
    "SELECT dy.id, d.value FROM json_each(?1) d CROSS JOIN tracks dy\n"
    "    ON dy.year BETWEEN d.value * 10 AND d.value * 10 + 9\n"
    " WHERE +dy.missing_since IS NULL AND +dy.root_offline = 0 AND dy.year > 0";

enum class KeyKind : std::uint8_t { Artist, Genre, Album, AlbumArtist, Decade };

// One match between a track and the profile. For a decade the key is the year divided by 10, so a
// track of 1994 matches key 199, whose range is 1990 to 1999.
struct SharedKey {
    std::int64_t track_id = 0;
    std::int64_t key = 0;
    KeyKind kind = KeyKind::Artist;
};

std::string profile_keys_json(const std::unordered_map<std::int64_t, double>& map) {
    std::vector<std::int64_t> keys;
    keys.reserve(map.size());
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return ids_json_array(keys);
}

// Artists and genres accumulate because a track may share several. The other three are plain
// assignments: a track row has one album, hence one album artist, and one year, which falls in
// just one decade, so no earlier value is overwritten.
void add_key(RadioCandidate& candidate, const SharedKey& shared) {
    switch (shared.kind) {
        case KeyKind::Artist:
            candidate.artists.push_back(shared.key);
            break;
        case KeyKind::Genre:
            candidate.genres.push_back(shared.key);
            break;
        case KeyKind::Album:
            candidate.album = shared.key;
            break;
        case KeyKind::AlbumArtist:
            candidate.album_artist = shared.key;
            break;
        case KeyKind::Decade:
            candidate.decade = shared.key;
            break;
    }
}

}  // namespace

std::expected<std::vector<RadioCandidate>, sqlite::Error> shared_track_keys(
    sqlite::Connection& db, const TasteProfile& profile) {
    // Each kind must stay beside its own statement and map: it alone tells `add_key` which field
    // the statement's second column belongs to.
    const std::tuple<std::string_view, const std::unordered_map<std::int64_t, double>*, KeyKind>
        kinds[] = {
            {kByArtist, &profile.artists, KeyKind::Artist},
            {kByGenre, &profile.genres, KeyKind::Genre},
            {kByAlbum, &profile.albums, KeyKind::Album},
            {kByAlbumArtist, &profile.album_artists, KeyKind::AlbumArtist},
            {kByDecade, &profile.decades, KeyKind::Decade},
        };
    std::vector<SharedKey> shared;
    // A kind without keys is skipped, as its query could match nothing.
    for (const auto& [sql, keys, kind] : kinds) {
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
            auto track = statement->int64_at(0);
            if (!track)
                return std::unexpected(track.error());
            auto key = statement->int64_at(1);
            if (!key)
                return std::unexpected(key.error());
            shared.push_back({*track, *key, kind});
        }
    }
    // Only the track id is compared and the sort is not stable, so the order of artists and genres
    // within a candidate is unspecified.
    std::sort(shared.begin(), shared.end(),
              [](const SharedKey& a, const SharedKey& b) { return a.track_id < b.track_id; });
    std::vector<RadioCandidate> candidates;
    // Rows (3, artist 8), (3, genre 2), (5, album 4) give two candidates: track 3 with both keys
    // and track 5 with its album. Comparing with the last candidate alone is enough because equal
    // ids are adjacent after the sort.
    for (const auto& key : shared) {
        if (candidates.empty() || candidates.back().id != key.track_id) {
            candidates.emplace_back();
            candidates.back().id = key.track_id;
        }
        add_key(candidates.back(), key);
    }
    return candidates;
}

}  // namespace zuno::store::radio
