#include "zuno/core/runtime/debounce.hpp"

namespace zuno::core::runtime {

void debounce_notifications(NotificationSource& source, const std::function<void()>& fire,
                            std::chrono::steady_clock::duration quiet) {
    for (;;) {
        if (source.wait(std::nullopt) != WaitResult::Notified) {
            return;  // closed while idle
        }
        bool closed = false;
        for (;;) {
            auto result = source.wait(source.clock().now() + quiet);
            if (result == WaitResult::Notified) {
                continue;  // the burst goes on: a new quiet window from this arrival
            }
            closed = result == WaitResult::Closed;
            break;
        }
        fire();
        if (closed) {
            return;
        }
    }
}

}  // namespace zuno::core::runtime
