#pragma once
// A named start-up stage: runs the operation, logs "bootstrap stage done" or "bootstrap stage
// failed" with the stage's name and the whole milliseconds it took, and returns the outcome.
#include <chrono>
#include <cstdint>
#include <string_view>
#include <utility>

namespace zuno::core::app {

inline constexpr std::string_view kBootstrapTarget = "zuno_lib::app::bootstrap";

// Whole milliseconds from `start` to `now`; 0 when `now` is earlier.
std::uint64_t elapsed_ms(std::chrono::steady_clock::time_point start,
                         std::chrono::steady_clock::time_point now);

void log_stage_outcome(std::string_view stage, bool ok, std::uint64_t elapsed);

// `operation` returns a std::expected (or anything with `has_value()`).
template <class Operation>
auto run_stage(std::string_view stage, Operation&& operation) {
    const auto start = std::chrono::steady_clock::now();
    auto outcome = std::forward<Operation>(operation)();
    log_stage_outcome(stage, outcome.has_value(),
                      elapsed_ms(start, std::chrono::steady_clock::now()));
    return outcome;
}

}  // namespace zuno::core::app
