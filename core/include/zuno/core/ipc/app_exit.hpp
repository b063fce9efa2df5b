#pragma once
// Managed state: how code off the shell asks the running application to end with status 0 (the
// event loop ends, then the ordered shutdown runs). The shell registers it; without it an exit
// request does nothing.
#include <functional>

namespace zuno::core::ipc {

struct AppExit {
    // Callable from any thread; it hands the request to the main thread and returns.
    std::function<void()> request;
};

}  // namespace zuno::core::ipc
