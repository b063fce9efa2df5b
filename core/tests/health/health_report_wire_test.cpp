// The health report as the page receives it: the key order of every type, nulls and empty
// findings as golden JSON, then the cleaning, clipping and clamping on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "zuno/core/health/health_report_wire.hpp"

namespace zuno::core::health {
namespace {

// The path is relative, so the test has to run from the folder that holds tests/golden. A file
// that cannot be opened gives an empty text: the EXPECT records the failure without stopping, and
// the caller's parse then throws on the empty text.
std::string golden_text(const std::string& name) {
    std::ifstream in("tests/golden/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name << " is read from the component folder";
    return text.str();
}

store::RootHealth root(std::int64_t id, std::string path, bool enabled, std::string status) {
    store::RootHealth entry;
    entry.root.id = id;
    entry.root.path = std::move(path);
    entry.root.enabled = enabled;
    entry.root.status = std::move(status);
    return entry;
}

// Both tests start from this report, so a value changed here has to change in the golden file too.
// The missing section is left at its defaults, which is how the golden text covers an empty
// finding.
store::HealthReport full_report() {
    store::HealthReport report;
    auto scanned = root(1, "/music", true, "ok");
    scanned.root.last_scan_at = 77;
    scanned.root.track_count = 3;
    scanned.missing = 1;
    scanned.issues = 2;
    // The values go in by position. The seven numbers all differ, so two swapped fields show up
    // wherever the wire carries them.
    scanned.last_scan = store::ScanRunRow{70, 7, 10, 9, 8, 1, 2, true};
    report.roots = {scanned, root(2, "/usb", false, "offline")};
    report.issues.total = 2;
    report.issues.rows = {{1, "/music/bad.flac", domain::IssueReason::Unsupported, 10},
                          {1, "/music/gone.mp3", domain::IssueReason::Unreadable, 11}};
    store::DuplicateGroup group;
    group.kind = domain::DuplicateKind::SameTags;
    group.total = 2;
    group.members = {{3, "/music/a.flac", "Help", "Band", 200'000, 4'000},
                     {4, "/music/b.mp3", "Help", "Band", 201'000, 3'000}};
    report.duplicates.rows = {group};
    report.duplicates.total = 1;
    report.duplicates.extra_files = 1;
    report.incomplete.total = 1;
    report.incomplete.no_title = 1;
    report.incomplete.no_album = 1;
    report.incomplete.rows = {
        {5, "/music/Track 01.flac", "Track 01", "Band", "", true, false, true}};
    return report;
}

TEST(HealthReportWire, OneFullReportInItsExactForm) {
    // Parsing and dumping drops the golden file's own spacing, while ordered_json keeps its key
    // order. The file can therefore be indented for reading, and a moved key still fails.
    const auto expected = nlohmann::ordered_json::parse(golden_text("health_report.json")).dump();
    EXPECT_EQ(domain::wire::write_json(health_report_to_dto(full_report())), expected);
}

TEST(HealthReportWire, TextsAreCleanedAndClippedAndTotalsClamped) {
    // 1 + 1,050 two-byte letters: 2,101 bytes.
    std::string long_path = "/";
    for (int i = 0; i < 1'050; ++i)
        long_path += "\u00e9";
    auto report = full_report();
    report.missing.total = 5'000'000'000ULL;
    report.missing.rows = {{9, long_path, "Ti\u202etle", std::string(700, 'a'), 1, 2}};
    report.duplicates.extra_files = std::numeric_limits<std::uint64_t>::max();
    report.incomplete.no_artist = 4'294'967'295ULL;
    report.roots[0].root.track_count = 5'000'000'000LL;  // per-root counts pass unchanged
    // Two things have to go here, the right-to-left mark inside the word and the line break at the
    // end; only then is the result "/music".
    report.roots[0].root.path = "/mu\u200fsic\n";

    const auto dto = health_report_to_dto(report);
    const auto& row = dto.missing.rows.at(0);
    // The conditions are all evaluated while this array is built. The parity check takes off three
    // bytes for the ellipsis and one for the slash: a 2,048-byte result leaves 2,044, an even
    // number and so whole two-byte letters, while an odd rest would mean half a letter.
    const struct {
        const char* reason;
        bool holds;
    } checks[] = {
        {"a long path ends in the ellipsis", row.path.ends_with("\u2026")},
        {"and never passes 2,048 bytes", row.path.size() <= 2'048},
        {"cut at a character boundary: what stays before the ellipsis is the path's own start",
         long_path.starts_with(row.path.substr(0, row.path.size() - 3)) &&
             (row.path.size() - 3 - 1) % 2 == 0},
        {"a right-to-left override is removed", row.title == "Title"},
        {"a tag is clipped to 600 bytes",
         row.artist.size() == 600 && row.artist.ends_with("\u2026")},
        {"a total above 32 bits is sent clamped", dto.missing.total == 4'294'967'295U},
        {"so is the extra-files total", dto.duplicates.extra_files == 4'294'967'295U},
        {"the largest 32-bit total passes as it is", dto.incomplete.no_artist == 4'294'967'295U},
        {"a root's counts pass unchanged", dto.roots[0].tracks == 5'000'000'000LL},
        {"a root's path is cleaned too", dto.roots[0].path == "/music"},
    };
    for (const auto& check : checks)
        EXPECT_TRUE(check.holds) << check.reason;
}

}  // namespace
}  // namespace zuno::core::health
