#pragma once
// How a queue command reaches the queue, the engine and the playback context: through the
// application state, refused with the framework's missing-state text until those are there.
#include <expected>

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/command_call.hpp"
#include "zuno/core/playback/playback_links.hpp"

namespace zuno::core::ipc {

inline std::expected<playback::PlaybackLinks, CommandFailure> queue_command_links(
    const CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->queue || !(*state)->playback) {
        return std::unexpected(PlainRejection{missing_state_text("queue", call.command())});
    }
    return playback::playback_links(**state);
}

inline CommandResult command_outcome(std::expected<void, domain::AppError> outcome) {
    if (!outcome) {
        return std::unexpected(std::move(outcome.error()));
    }
    return json_null();
}

}  // namespace zuno::core::ipc
