#pragma once
// What the playlist command bodies share: the playlists state of the registered application
// state, and the one reading of the clock a command makes for all of its smart matching.
#include <cstdint>
#include <expected>
#include <memory>

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/playlists/playlists_state.hpp"

namespace zuno::core::ipc {

// The playlists state, or the missing-state rejection.
inline std::expected<std::shared_ptr<const playlists::PlaylistsState>, CommandFailure>
playlists_state_of(const CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    if (!(*state)->playlists) {
        return std::unexpected(PlainRejection{missing_state_text("playlists", call.command())});
    }
    return (*state)->playlists;
}

// The clock read once: every smart query of one command matches against the same "now".
inline store::SmartClock pinned_smart_clock(const playlists::PlaylistsState& playlists) {
    const std::int64_t now_ms = playlists.now_ms();
    return [now_ms] { return now_ms; };
}

}  // namespace zuno::core::ipc
