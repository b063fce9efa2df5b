#pragma once
// Saving scanned tracks: a batch in one transaction, or one track in a transaction of its own.
// A rescan of a path updates its row in place (same id and added date) and keeps what the user
// added: ratings, likes, labels, overrides, their own or online lyrics, a chosen album cover.
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// One file read by a scan: its root, its path relative to that root, and the track read.
struct ScannedTrack {
    std::int64_t root_id = 0;
    std::string rel_path;
    domain::Track track;
};

// All of them or none, in one transaction on the writer. "DB_SAVE_TRACK_FAILED".
std::expected<void, domain::AppError> save_tracks(const Store& store,
                                                  std::span<const ScannedTrack> tracks);
std::expected<void, domain::AppError> save_track(const Store& store, const ScannedTrack& track);

}  // namespace zuno::store
