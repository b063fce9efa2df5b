#pragma once
// The statement reads of an artist's page on a connection given to them, so that the page can
// read them one after another on one connection or side by side on several over one committed
// state. Each gives what the store function of the same name gives (artist_store.hpp).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/album_rows.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store::artists {

std::expected<std::optional<ArtistRow>, sqlite::Error> read_artist_row(
    sqlite::Connection& connection, std::int64_t artist_id);
std::expected<ArtistLikeAndPlays, sqlite::Error> read_like_and_plays(sqlite::Connection& connection,
                                                                     std::int64_t artist_id);
// `limit` clamped to 1..500.
std::expected<std::vector<ArtistTopTrackRow>, sqlite::Error> read_top_tracks(
    sqlite::Connection& connection, std::int64_t artist_id, std::int64_t limit);
std::expected<std::vector<AlbumRow>, sqlite::Error> read_artist_albums(
    sqlite::Connection& connection, std::int64_t artist_id);
std::expected<std::vector<AlbumRow>, sqlite::Error> read_appears_on(sqlite::Connection& connection,
                                                                    std::int64_t artist_id);
// `limit` clamped to 1..10,000.
std::expected<std::vector<std::int64_t>, sqlite::Error> read_track_ids(
    sqlite::Connection& connection, std::int64_t artist_id, std::int64_t limit);

// The sort keys of one present song of the artist in discography order (artist_track_order.cpp).
struct SongOrderKey {
    bool without_album = false;  // no album row: after every album song
    std::int64_t year = 0;       // the album's, 9999 when undated
    std::string album_title;     // the album's sort title, else its title
    std::int64_t album_id = 0;
    std::int64_t disc = 0;    // 1 when none
    std::int64_t number = 0;  // 0 when none
    std::string title;
    std::int64_t id = 0;
};

// The keys of the artist's present songs: all of them, or (`half` 0 or 1) those whose id leaves
// that remainder by 2, so that two connections can read half each.
std::expected<std::vector<SongOrderKey>, sqlite::Error> read_song_order_keys(
    sqlite::Connection& connection, std::int64_t artist_id, std::optional<std::int64_t> half);
// The first `limit` (clamped to 1..10,000) songs' ids in discography order.
std::vector<std::int64_t> ids_in_discography_order(std::vector<SongOrderKey> keys,
                                                   std::int64_t limit);

}  // namespace zuno::store::artists
