#pragma once
// What the playlist commands work with: the store's two pools, the wall clock, read once per
// command (every time a command writes is that one reading), and the pool the list's summaries
// may share. Made once in the services stage and held by `AppState::playlists`; tests pin the
// clock.
#include <cstdint>
#include <functional>
#include <memory>

#include "zuno/store/store.hpp"

namespace zuno::core::runtime {
class BlockingPool;
}

namespace zuno::core::playlists {

// The current time in Unix milliseconds (UTC); 0 before 1970.
using PlaylistClock = std::function<std::int64_t()>;

struct PlaylistsState {
    store::Store store;
    PlaylistClock now_ms;
    // Where the list runs its summaries beside the calling thread; none: one after another.
    runtime::BlockingPool* summaries = nullptr;
};

// The system clock in Unix milliseconds, 0 before 1970.
std::int64_t system_now_ms();

std::shared_ptr<PlaylistsState> make_playlists_state(store::Store store,
                                                     PlaylistClock clock = &system_now_ms,
                                                     runtime::BlockingPool* summaries = nullptr);

}  // namespace zuno::core::playlists
