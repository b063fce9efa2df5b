/*
 * Plain value records nest into one tree whose top holds the roots and one list record per
 * finding. The records carry data only: whoever fills them must keep totals, flags and rows in
 * agreement, since no constructor or setter checks them. Members start at zero, false or empty, so
 * a default report is an empty one. Equality is defaulted throughout and goes down through the
 * nested vectors, so two reports with the same rows in a different order are unequal. The codec
 * lines at the end declare the wire form of each record.
 */
#pragma once
// The library health report as the health page receives it: every root with its counts and
// latest scan, then the four findings (scan issues, missing tracks, duplicate groups, tracks with
// incomplete tags), each a capped list with its exact totals.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/duplicate_kind.hpp"
#include "zuno/domain/issue_reason.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// A root's latest full scan, as its `scan_runs` row holds it.
struct ScanRunDto {
    std::int64_t finished_at = 0;
    std::int64_t duration_ms = 0;
    std::int64_t files_seen = 0;
    std::int64_t files_read = 0;
    std::int64_t files_saved = 0;
    std::int64_t files_missing = 0;
    std::int64_t issues = 0;
    bool complete = false;
    bool operator==(const ScanRunDto&) const = default;
};

struct RootHealthDto {
    std::int64_t id = 0;
    std::string path;
    bool enabled = false;
    // Starts as an empty string, which is neither of the two values, so the code that builds the
    // record has to set it.
    std::string status;  // "ok" or "offline"
    std::optional<std::int64_t> last_scan_at;
    std::int64_t tracks = 0;  // files not missing, an offline root's included
    std::int64_t missing = 0;
    std::int64_t issues = 0;
    // Empty means there is no scan to show, which stays distinct from a scan that ran and counted
    // zero files.
    std::optional<ScanRunDto> last_scan;
    bool operator==(const RootHealthDto&) const = default;
};

struct ScanIssueDto {
    std::int64_t root_id = 0;
    std::string path;
    // The default matches what `issue_reason_from_text` returns for a text it does not know.
    IssueReason reason = IssueReason::Failed;
    std::int64_t detected_at = 0;
    bool operator==(const ScanIssueDto&) const = default;
};

struct ScanIssueListDto {
    // Can be larger than `rows.size()` because the rows are capped, so a displayed count must come
    // from here.
    std::uint32_t total = 0;
    std::vector<ScanIssueDto> rows;
    bool operator==(const ScanIssueListDto&) const = default;
};

struct MissingTrackDto {
    std::int64_t id = 0;
    std::string path;
    std::string title;
    std::string artist;
    std::int64_t missing_since = 0;
    std::int64_t size_bytes = 0;
    bool operator==(const MissingTrackDto&) const = default;
};

struct MissingListDto {
    std::uint32_t total = 0;
    std::vector<MissingTrackDto> rows;
    bool operator==(const MissingListDto&) const = default;
};

struct DuplicateMemberDto {
    std::int64_t id = 0;
    std::string path;
    std::string title;
    std::string artist;
    std::int64_t duration_ms = 0;
    std::int64_t size_bytes = 0;
    bool operator==(const DuplicateMemberDto&) const = default;
};

struct DuplicateGroupDto {
    // A valid kind even when nobody set it, so a forgotten assignment reads as a same-file group.
    DuplicateKind kind = DuplicateKind::SameFile;
    std::uint32_t total = 0;
    std::vector<DuplicateMemberDto> members;
    bool operator==(const DuplicateGroupDto&) const = default;
};

struct DuplicateListDto {
    std::uint32_t total = 0;
    std::uint32_t extra_files = 0;
    std::vector<DuplicateGroupDto> rows;
    bool operator==(const DuplicateListDto&) const = default;
};

struct IncompleteTrackDto {
    std::int64_t id = 0;
    std::string path;
    std::string title;
    std::string artist;
    std::string album;
    // The three flags are independent: a track lacking both title and album sets two of them yet
    // stays one row.
    bool no_title = false;
    bool no_artist = false;
    bool no_album = false;
    bool operator==(const IncompleteTrackDto&) const = default;
};

struct IncompleteListDto {
    std::uint32_t total = 0;
    // These three counts may overlap and so need not add up to `total`: one track without title
    // and album gives 1 here, 1 in `no_album` and 1 in `total`.
    std::uint32_t no_title = 0;
    std::uint32_t no_artist = 0;
    std::uint32_t no_album = 0;
    std::vector<IncompleteTrackDto> rows;
    bool operator==(const IncompleteListDto&) const = default;
};

struct HealthReportDto {
    std::vector<RootHealthDto> roots;
    ScanIssueListDto issues;
    MissingListDto missing;
    DuplicateListDto duplicates;
    IncompleteListDto incomplete;
    bool operator==(const HealthReportDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(ScanRunDto);
ZUNO_WIRE_RECORD_CODEC(RootHealthDto);
ZUNO_WIRE_RECORD_CODEC(ScanIssueDto);
ZUNO_WIRE_RECORD_CODEC(ScanIssueListDto);
ZUNO_WIRE_RECORD_CODEC(MissingTrackDto);
ZUNO_WIRE_RECORD_CODEC(MissingListDto);
ZUNO_WIRE_RECORD_CODEC(DuplicateMemberDto);
ZUNO_WIRE_RECORD_CODEC(DuplicateGroupDto);
ZUNO_WIRE_RECORD_CODEC(DuplicateListDto);
ZUNO_WIRE_RECORD_CODEC(IncompleteTrackDto);
ZUNO_WIRE_RECORD_CODEC(IncompleteListDto);
ZUNO_WIRE_RECORD_CODEC(HealthReportDto);

}  // namespace zuno::domain::wire
