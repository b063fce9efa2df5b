#pragma once
// The whole records of the present tracks among some ids, as `kTrackRecordSelect` gives them,
// read without a look-up of another table per track: the track rows and their main credits are
// read by the ids, and each album (with its album artist) and each credited artist's name is
// read once however many of the tracks share it.
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::artists {

// In no particular order; `connection` reads them inside the caller's transaction.
std::expected<std::vector<TrackRecordRow>, sqlite::Error> present_song_records(
    sqlite::Connection& connection, std::span<const std::int64_t> ids);

}  // namespace zuno::store::artists
