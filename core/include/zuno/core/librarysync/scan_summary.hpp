#pragma once
// What one full scan of a root did, as its caller records it.
#include <cstdint>
#include <vector>

#include "zuno/store/health.hpp"

namespace zuno::core::librarysync {

inline constexpr std::size_t kMaxScanIssues = 10'000;

struct ScanSummary {
    // The files found but not turned into tracks, at most 10,000.
    std::vector<store::ScanIssue> issues;
    std::uint64_t files_seen = 0;   // entries of the walk's list (a CUE track counts once)
    std::uint64_t files_read = 0;   // files handed to the readers
    std::uint64_t files_saved = 0;  // tracks the batch saving wrote
    std::uint64_t files_missing = 0;
    bool changed = false;   // a track was saved or marked missing
    bool complete = false;  // the cleanup of missing tracks ran to its end
};

}  // namespace zuno::core::librarysync
