#pragma once
// Liking or unliking the track that plays, from the tray's like row and the like shortcut.
#include <string_view>

#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::integration {

inline constexpr std::string_view kIntegrationTarget = "zuno_lib::integration";

// Blocking; callers run it on a detached task. Flips the like of the engine's current track in
// the store; when that changed a row, `collections:changed` (favorites) goes out and the tray's
// rows are refreshed. No application state, no current track or an id of 0 or less: nothing,
// and nothing logged. Read and write failures are logged at DEBUG and change nothing.
void set_current_track_like(const ipc::AppHandle& app);

}  // namespace zuno::core::integration
