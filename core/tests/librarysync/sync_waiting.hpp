#pragma once
// Waiting in sync tests: a condition polled until it holds (the shared test wait), and the
// threads of this process by name.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "zuno/testing/eventually.hpp"

namespace zuno::core::librarysync::testing {

inline bool holds_within(const std::function<bool()>& condition,
                         std::chrono::steady_clock::duration guard = std::chrono::seconds(20)) {
    return zuno::testing::eventually(condition, guard);
}

// The threads of this process whose system name is `name`.
inline std::size_t threads_named(const std::string& name) {
    std::size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        std::getline(comm, line);
        count += line == name ? 1 : 0;
    }
    return count;
}

}  // namespace zuno::core::librarysync::testing
