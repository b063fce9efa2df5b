/*
 * Reads the system clock in milliseconds since the epoch and builds the shared playlists state.
 */
#include "zuno/core/playlists/playlists_state.hpp"

#include <chrono>

namespace zuno::core::playlists {

std::int64_t system_now_ms() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // A system clock set before the epoch gives a negative count, which becomes 0.
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

std::shared_ptr<PlaylistsState> make_playlists_state(store::Store store, PlaylistClock clock,
                                                     runtime::BlockingPool* summaries) {
    return std::make_shared<PlaylistsState>(
        PlaylistsState{std::move(store), std::move(clock), summaries});
}

}  // namespace zuno::core::playlists
