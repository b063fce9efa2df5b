/*
 * Converts the store's health report into the DTOs that are sent on. health_report_to_dto calls
 * one helper for each section, and these share three conversions: shown_path and shown_tag for
 * text, clamp_to_u32 for counts. The report is only read, and the result holds its own rows.
 */
#include "zuno/core/health/health_report_wire.hpp"

#include <limits>
#include <string>
#include <utility>

#include "zuno/domain/text/clean_display_text.hpp"

namespace zuno::core::health {

namespace {

// Paths and tags go through the same cleaning but have separate byte budgets, so the text in a DTO
// is for display and need not equal the stored path.
std::string shown_path(const std::string& path) {
    return domain::clean_display_text(path, kPathBudgetBytes);
}

std::string shown_tag(const std::string& text) {
    return domain::clean_display_text(text, kTagBudgetBytes);
}

domain::RootHealthDto root_dto(const store::RootHealth& entry) {
    domain::RootHealthDto dto;
    dto.id = entry.root.id;
    dto.path = shown_path(entry.root.path);
    dto.enabled = entry.root.enabled;
    dto.status = entry.root.status;
    dto.last_scan_at = entry.root.last_scan_at;
    dto.tracks = entry.root.track_count;
    dto.missing = entry.missing;
    dto.issues = entry.issues;
    // Without a recorded scan dto.last_scan keeps its default. The ScanRunDto values are matched
    // by position, so their order must follow its fields.
    if (entry.last_scan) {
        const auto& run = *entry.last_scan;
        dto.last_scan =
            domain::ScanRunDto{run.finished_at, run.duration_ms,   run.files_seen, run.files_read,
                               run.files_saved, run.files_missing, run.issues,     run.complete};
    }
    return dto;
}

domain::ScanIssueListDto issues_dto(const store::HealthIssueList& list) {
    domain::ScanIssueListDto dto;
    // The total is the one the store gives, not the number of rows copied below.
    dto.total = clamp_to_u32(list.total);
    for (const auto& row : list.rows) {
        dto.rows.push_back({row.root_id, shown_path(row.path), row.reason, row.detected_at});
    }
    return dto;
}

domain::MissingListDto missing_dto(const store::HealthMissingList& list) {
    domain::MissingListDto dto;
    dto.total = clamp_to_u32(list.total);
    for (const auto& row : list.rows) {
        dto.rows.push_back({row.id, shown_path(row.path), shown_tag(row.title),
                            shown_tag(row.artist), row.missing_since, row.size_bytes});
    }
    return dto;
}

domain::DuplicateListDto duplicates_dto(const store::DuplicateList& list) {
    domain::DuplicateListDto dto;
    dto.total = clamp_to_u32(list.total);
    dto.extra_files = clamp_to_u32(list.extra_files);
    for (const auto& group : list.rows) {
        // Built afresh for each group, which is why it can be moved into the list once its members
        // are in.
        domain::DuplicateGroupDto out;
        out.kind = group.kind;
        out.total = clamp_to_u32(group.total);
        for (const auto& member : group.members) {
            out.members.push_back({member.id, shown_path(member.path), shown_tag(member.title),
                                   shown_tag(member.artist), member.duration_ms,
                                   member.size_bytes});
        }
        dto.rows.push_back(std::move(out));
    }
    return dto;
}

domain::IncompleteListDto incomplete_dto(const store::HealthIncompleteList& list) {
    domain::IncompleteListDto dto;
    dto.total = clamp_to_u32(list.total);
    // These three are counts over the list and get clamped; the row fields of the same names
    // belong to a single track and pass unchanged.
    dto.no_title = clamp_to_u32(list.no_title);
    dto.no_artist = clamp_to_u32(list.no_artist);
    dto.no_album = clamp_to_u32(list.no_album);
    for (const auto& row : list.rows) {
        dto.rows.push_back({row.id, shown_path(row.path), shown_tag(row.title),
                            shown_tag(row.artist), shown_tag(row.album), row.no_title,
                            row.no_artist, row.no_album});
    }
    return dto;
}

}  // namespace

// Holds a count at the largest 32-bit value instead of letting it wrap: 5,000,000,000 becomes
// 4,294,967,295, where a plain cast would give 705,032,704.
std::uint32_t clamp_to_u32(std::uint64_t count) noexcept {
    constexpr auto largest = std::numeric_limits<std::uint32_t>::max();
    return count > largest ? largest : static_cast<std::uint32_t>(count);
}

domain::HealthReportDto health_report_to_dto(const store::HealthReport& report) {
    domain::HealthReportDto dto;
    // Only the roots are reserved ahead; the other lists grow inside their helpers.
    dto.roots.reserve(report.roots.size());
    for (const auto& root : report.roots) {
        dto.roots.push_back(root_dto(root));
    }
    dto.issues = issues_dto(report.issues);
    dto.missing = missing_dto(report.missing);
    dto.duplicates = duplicates_dto(report.duplicates);
    dto.incomplete = incomplete_dto(report.incomplete);
    return dto;
}

}  // namespace zuno::core::health
