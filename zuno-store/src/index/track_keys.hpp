#pragma once
// What the radio and smart shuffle draw from, for every present track: its counted plays and the
// newest of them, and the keys a radio profile weighs (main artists, genres, album, album artist,
// decade), each kind also as lists of the tracks holding a key. Tracks are held by their place in
// the ascending list of present ids, so a candidate set read from it ascends by id.
#include <cstdint>
#include <expected>
#include <optional>
#include <unordered_map>
#include <vector>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {

struct TrackKeys {
    using Places = std::vector<std::uint32_t>;  // ascending places in `ids`
    using KeyPlaces = std::unordered_map<std::int64_t, Places>;

    std::vector<std::int64_t> ids;                         // the present tracks, ascending
    std::vector<std::int64_t> plays;                       // counted plays, per place
    std::vector<std::optional<std::int64_t>> last_played;  // newest counted play's start
    KeyPlaces by_artist;                                   // main artists
    KeyPlaces by_genre;
    KeyPlaces by_album;         // the track's album id, whether or not its row exists
    KeyPlaces by_album_artist;  // the album row's artist
    KeyPlaces by_decade;        // year / 10 for a year above 0

    std::size_t bytes() const;
    bool operator==(const TrackKeys&) const = default;
};

// Reads the keys in the transaction open on `connection`.
std::expected<TrackKeys, sqlite::Error> read_track_keys(sqlite::Connection& connection);

}  // namespace zuno::store::index
