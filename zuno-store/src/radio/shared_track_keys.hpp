#pragma once
// The tracks a radio profile can weigh above 0: those that share an artist, genre, album, album
// artist or decade with it. Every other track scores 0 and would be dropped after reading.
#include <cstdint>
#include <expected>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/radio.hpp"

namespace zuno::store::radio {

// One candidate per such track, ascending by id, holding just the keys it shares with the
// profile (the artists and genres among the profile's, the album artist, album and decade when
// the profile has them) and no play count. Its similarity is that of the track's full row, since
// a key outside the profile adds nothing to it. Read from the key indexes alone: tracks that are
// missing or on an offline root may be among them, and the caller leaves those out.
std::expected<std::vector<RadioCandidate>, sqlite::Error> shared_track_keys(
    sqlite::Connection& db, const TasteProfile& profile);

}  // namespace zuno::store::radio
