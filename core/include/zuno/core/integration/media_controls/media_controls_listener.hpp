#pragma once
// The listener of the system media controls' queue: it runs the queued requests one at a time,
// in the order they were queued, each to its end before the next. It holds no thread while the
// queue is empty: a queued request starts a drain task through `spawn`, which runs until the
// queue is empty again. It ends once the sender has closed the queue and the last request ran.
#include <functional>

#include "zuno/core/integration/media_controls/media_request_queue.hpp"
#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::integration::media_controls {

// Starts a task (false when it could not be started).
using TaskSpawner = std::function<bool(std::function<void()>)>;
using RequestRunner = std::function<void(MediaRequest)>;

// Detached: nobody waits for it. `run` is called for each request, never twice at once.
void start_media_request_listener(MediaRequestReceiver receiver, RequestRunner run,
                                  TaskSpawner spawn);

// The listener of the running program: each request goes to `dispatch_media_request`.
void start_media_controls_listener(MediaRequestReceiver receiver, ipc::AppHandle app,
                                   TaskSpawner spawn);

}  // namespace zuno::core::integration::media_controls
