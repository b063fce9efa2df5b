#pragma once
// The single-row reads of preparing a library track for playback: its CUE slice, its ReplayGain
// values and the folder of its library root. Each blocks on the reader pool and fails with
// "DB_FIND_TRACK_BY_ID_FAILED".
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {

struct TrackCueColumns {
    std::optional<std::int64_t> start_ms;
    std::optional<std::int64_t> end_ms;
};

struct TrackReplayGainColumns {
    std::optional<double> track_gain_db;
    std::optional<double> track_peak;
    std::optional<double> album_gain_db;
    std::optional<double> album_peak;
};

// The CUE columns of the track, or nothing when there is no such row.
std::expected<std::optional<TrackCueColumns>, StoreError> track_cue_range(const Store& store,
                                                                          std::int64_t id);

// The four ReplayGain columns of the track, or nothing when there is no such row.
std::expected<std::optional<TrackReplayGainColumns>, StoreError> track_replay_gain(
    const Store& store, std::int64_t id);

// The stored folder of the track's library root, or nothing when there is no such track.
std::expected<std::optional<std::string>, StoreError> track_root_path(const Store& store,
                                                                      std::int64_t id);

}  // namespace zuno::store
