#pragma once
// The tracks a radio profile can weigh above 0: those that share an artist, genre, album, album
// artist or decade with it. Every other track scores 0 and would be dropped after reading.
#include <cstdint>
#include <expected>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/radio.hpp"

namespace zuno::store::radio {

// Their ids, ascending, each once; read from the key indexes alone. Tracks that are missing or on
// an offline root may be among them: the caller's read of the rows leaves those out.
std::expected<std::vector<std::int64_t>, sqlite::Error> shared_track_ids(
    sqlite::Connection& db, const TasteProfile& profile);

}  // namespace zuno::store::radio
