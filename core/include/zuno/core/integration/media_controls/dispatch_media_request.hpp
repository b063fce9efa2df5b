#pragma once
// The one dispatcher of the desktop's playback and window requests: the system media controls'
// listener, the tray and the shortcuts all hand it a `MediaRequest`. It blocks until the request
// has run (a next or previous track waits for the playback lock and the track's preparation),
// so callers run it on the blocking pool. Failures reach the log only.
#include "zuno/core/integration/media_controls/media_request.hpp"
#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::integration::media_controls {

// Both seeks stop at the track's duration when it lies between 1 ms and just under 24 hours,
// else at 24 hours.
inline constexpr std::uint64_t kSeekLimitWithoutDurationMs = 86'400'000;

// The highest position a seek may go to for a track of `duration_ms`.
std::uint64_t seek_limit_ms(std::uint64_t duration_ms);
// `position_ms` moved by `offset_ms`, held at 0 and at the limit.
std::uint64_t seek_by_target_ms(std::uint64_t position_ms, std::int64_t offset_ms,
                                std::uint64_t duration_ms);

// Runs one request to its end. Before the application state is registered (start-up still
// running) the request is ignored without a log line.
void dispatch_media_request(MediaRequest request, const ipc::AppHandle& app);

// Shows, restores and gives focus to the main window; each step is tried even when an earlier
// one failed. Nothing without a main window.
void raise_main_window(const ipc::AppHandle& app);

}  // namespace zuno::core::integration::media_controls
