#pragma once
// The records of how a root's scans went: `scan_issues`, the files a scan or the watcher found
// but could not turn into a track (one row per root and path, at most `kScanIssueCap` per root),
// and `scan_runs`, the root's latest full scan. Every write fails with "DB_HEALTH_WRITE_FAILED".
#include <cstdint>
#include <expected>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "zuno/domain/issue_reason.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

inline constexpr std::int64_t kScanIssueCap = 10'000;

// One file that could not become a track.
struct ScanIssue {
    std::string path;
    domain::IssueReason reason = domain::IssueReason::Failed;
};

// What a full scan of a root did, as the sync hands it over.
struct ScanRunSummary {
    std::int64_t duration_ms = 0;
    std::int64_t files_seen = 0;
    std::int64_t files_read = 0;
    std::int64_t files_saved = 0;
    std::int64_t files_missing = 0;
    bool complete = false;  // the scan got through its clean-up of missing tracks to the end
};

// An unsigned count as a signed 64-bit value, saturating at the largest one.
constexpr std::int64_t saturating_count(std::uint64_t count) noexcept {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(count > largest ? largest : count);
}

// In one transaction: writes the issues in order (a known path keeps `detected_at`), stopping
// once the root's count reaches the cap; a complete scan starts that count at 0 and afterwards
// deletes every row of the root it did not write, an incomplete one starts at the stored rows
// and deletes nothing; then replaces the root's run row. `issues` there is the list's length
// for a complete scan, else the root's row count afterwards. Any failure leaves both tables as
// they were. `now_ms` is the time written everywhere (the first form reads the system clock).
std::expected<void, StoreError> record_scan_result(const Store& store, std::int64_t root_id,
                                                   const ScanRunSummary& summary,
                                                   std::span<const ScanIssue> issues);
std::expected<void, StoreError> record_scan_result_at(const Store& store, std::int64_t root_id,
                                                      const ScanRunSummary& summary,
                                                      std::span<const ScanIssue> issues,
                                                      std::int64_t now_ms);

// One statement: refreshes the reason and `checked_at` of a stored path, or adds the path while
// the root holds fewer than the cap; a path refused at the cap is no error.
std::expected<void, StoreError> record_file_issue(const Store& store, std::int64_t root_id,
                                                  const ScanIssue& issue);

// Deletes the issue rows of the path under every root; a path without a row is no error.
std::expected<void, StoreError> clear_file_issue(const Store& store, std::string_view path);

}  // namespace zuno::store
