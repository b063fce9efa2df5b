#pragma once
// The library health report as the store assembles it: the scan issues, the missing tracks, the
// duplicate groups, the tracks with incomplete tags and the roots, each part read by its own
// statements on a reader connection, in that order, without a transaction. Lists are capped and
// the totals count everything before the caps. A failed read ends the report with
// "DB_HEALTH_READ_FAILED", or "DB_LIST_ROOTS_FAILED" for the roots list itself.
//
// Track states: present is `missing_since IS NULL AND root_offline = 0`; missing is
// `missing_since IS NOT NULL AND root_offline = 0` and not forgotten in its current episode
// (`forgotten_at IS NULL OR forgotten_at < missing_since`). A track of an offline root counts
// only in its root's `track_count`.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/issue_reason.hpp"
#include "zuno/store/duplicate_groups.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

inline constexpr std::int64_t kHealthListCap = 100;
inline constexpr std::int64_t kDuplicateCandidateCap = 2'000;
inline constexpr std::int64_t kIncompletePageSize = 20'000;

struct HealthIssueRow {
    std::int64_t root_id = 0;
    std::string path;
    domain::IssueReason reason = domain::IssueReason::Failed;
    std::int64_t detected_at = 0;
    bool operator==(const HealthIssueRow&) const = default;
};

struct HealthIssueList {
    std::uint64_t total = 0;
    std::vector<HealthIssueRow> rows;  // by path, at most kHealthListCap
};

struct HealthMissingRow {
    std::int64_t id = 0;
    std::string path;
    std::string title;
    std::string artist;
    std::int64_t missing_since = 0;
    std::int64_t size_bytes = 0;
    bool operator==(const HealthMissingRow&) const = default;
};

struct HealthMissingList {
    std::uint64_t total = 0;
    std::vector<HealthMissingRow> rows;  // newest loss first, then by id
};

struct HealthIncompleteRow {
    std::int64_t id = 0;
    std::string path;
    std::string title;
    std::string artist;
    std::string album;
    bool no_title = false;
    bool no_artist = false;
    bool no_album = false;
    bool operator==(const HealthIncompleteRow&) const = default;
};

struct HealthIncompleteList {
    std::uint64_t total = 0;
    std::uint64_t no_title = 0;
    std::uint64_t no_artist = 0;
    std::uint64_t no_album = 0;
    std::vector<HealthIncompleteRow> rows;  // the flagged tracks of lowest id, sorted by path
};

// A root's `scan_runs` row, without its root.
struct ScanRunRow {
    std::int64_t finished_at = 0;
    std::int64_t duration_ms = 0;
    std::int64_t files_seen = 0;
    std::int64_t files_read = 0;
    std::int64_t files_saved = 0;
    std::int64_t files_missing = 0;
    std::int64_t issues = 0;
    bool complete = false;
    bool operator==(const ScanRunRow&) const = default;
};

struct RootHealth {
    RootRow root;
    std::int64_t missing = 0;  // missing tracks as the report counts them
    std::int64_t issues = 0;   // its `scan_issues` rows
    std::optional<ScanRunRow> last_scan;
};

struct HealthReport {
    std::vector<RootHealth> roots;
    HealthIssueList issues;
    HealthMissingList missing;
    DuplicateList duplicates;
    HealthIncompleteList incomplete;
};

std::expected<HealthReport, StoreError> health_report(const Store& store);

// The five parts alone, as the report runs them.
std::expected<HealthIssueList, StoreError> read_health_issues(const Store& store);
std::expected<HealthMissingList, StoreError> read_health_missing(const Store& store);
// Both candidate lists first; when both are empty no member query runs.
std::expected<DuplicateList, StoreError> read_health_duplicates(const Store& store);
// Present tracks in pages of kIncompletePageSize by id; a full page is followed by another.
std::expected<HealthIncompleteList, StoreError> read_health_incomplete(const Store& store);
std::expected<std::vector<RootHealth>, StoreError> read_health_roots(const Store& store);

// What the incomplete scan decides for one track. "No title": the title trimmed of White_Space
// is empty, or the stored title equals the file's stem byte for byte (the file name after the
// last "/" or "\", up to its last "."). "No artist" and "no album": the trimmed text is empty or
// is exactly "Unknown Artist" / "Unknown Album".
struct IncompleteTags {
    bool no_title = false;
    bool no_artist = false;
    bool no_album = false;
};
IncompleteTags incomplete_tags(std::string_view path, std::string_view title,
                               std::string_view artist, std::string_view album);

}  // namespace zuno::store
