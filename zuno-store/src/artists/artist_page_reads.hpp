#pragma once
// The statement reads of an artist's page on a connection given to them, so that the page can
// read them one after another on one connection or side by side on several over one committed
// state. Each gives what the store function of the same name gives (artist_store.hpp).
#include <cstdint>
#include <expected>
#include <optional>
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

}  // namespace zuno::store::artists
