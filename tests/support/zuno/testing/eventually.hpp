#pragma once
// Waiting in tests for something another thread does: the condition is polled until it holds
// or a generous guard runs out. The guard stops a hang; it is never a speed check.
#include <chrono>
#include <functional>
#include <thread>

namespace zuno::testing {

inline bool eventually(const std::function<bool()>& holds,
                       std::chrono::steady_clock::duration guard = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + guard;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zuno::testing
