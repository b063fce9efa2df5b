#pragma once
// toggle_shuffle and play_smart_shuffle: shuffle on (reorder the queue, or fill or extend it
// with a draw of the library), shuffle off (the remembered order back), and a queue made of a
// smart draw. Both hold the playback lock for their whole run, draw outside the queue mutex and
// draw again whenever the queue's revision moved during the draw; they block on the store, so
// they run on the blocking pool.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <vector>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/store/smart_shuffle.hpp"

namespace zuno::core::playback {
struct PlaybackLinks;
}

namespace zuno::core::ipc {

void register_shuffle_commands(IpcRouter& router);

// The draw's track ids in drawn order, cut to the queue's bound; the store's error unchanged.
std::expected<std::vector<std::int64_t>, domain::AppError> fetch_shuffle_track_ids(
    store::SmartShuffleSource& source, domain::ShuffleMode mode);

// What a run answered, and how many draws it took (0 without a draw).
struct ShuffleRun {
    std::expected<void, domain::AppError> outcome;
    std::size_t draws = 0;
};

ShuffleRun toggle_shuffle(const AppHandle& app, const playback::PlaybackLinks& links,
                          store::SmartShuffleSource& source);
ShuffleRun play_smart_shuffle(const AppHandle& app, const playback::PlaybackLinks& links,
                              store::SmartShuffleSource& source, domain::ShuffleMode mode);

}  // namespace zuno::core::ipc
