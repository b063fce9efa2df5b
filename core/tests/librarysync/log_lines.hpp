/*
 * Counts the records a sink holds at the time of the call, either by exact message text or by
 * severity.
 */
#pragma once
// Counting what a recording log sink received.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::librarysync::testing {

inline std::size_t count_log_lines(const zuno::testing::RecordingSink& sink,
                                   std::string_view message) {
    const auto records = sink.records();
    return static_cast<std::size_t>(std::count_if(
        records.begin(), records.end(), [&](const auto& r) { return r.message == message; }));
}

// Lines at `level` or more severe.
inline std::size_t count_log_lines_at(const zuno::testing::RecordingSink& sink,
                                      domain::log::Level level) {
    const auto records = sink.records();
    // A smaller level value is the more severe one, so `<=` keeps the given level and those above
    // it in severity, and leaves out the chattier ones.
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                  [&](const auto& r) { return r.level <= level; }));
}

}  // namespace zuno::core::librarysync::testing
