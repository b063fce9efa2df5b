/*
 * Reads the issue, missing-track and library-root parts of the health report and gathers the
 * connections for the whole report. The health_parts functions work on a connection their caller
 * already holds, and the public read functions wrap them in ops::read. A failed statement ends its
 * part with the error, never with a partly filled list. track_id_ranges cuts the track ids into
 * consecutive ranges, and health_report takes one reader it must have and as many side connections
 * as are free, then hands them all to health_parts::read_health_report.
 */
#include "zuno/store/health_report.hpp"

#include <unordered_map>
#include <utility>

#include "catalog/whole_list_reads.hpp"
#include "health/health_report_parts.hpp"
#include "health/health_report_sql.hpp"
#include "health/member_rows.hpp"
#include "index/current_snapshot.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

namespace {

using health_rows::kHealthReadCode;

std::expected<std::uint64_t, sqlite::Error> count_rows(sqlite::Connection& connection,
                                                       std::string_view sql) {
    auto count = sqlite::one_value<std::int64_t>(connection, sql, "no count row");
    if (!count) {
        return std::unexpected(count.error());
    }
    // A negative count becomes 0, as the cast would turn -1 into a huge number.
    return static_cast<std::uint64_t>(*count < 0 ? 0 : *count);
}

std::expected<HealthIssueRow, sqlite::Error> issue_row(const sqlite::Statement& statement) {
    // The types must follow the statement's columns in number and order, and so must the names
    // bound below.
    auto values =
        sqlite::columns<std::int64_t, std::string, std::string, std::int64_t>()(statement);
    if (!values) {
        return std::unexpected(values.error());
    }
    // Bound by reference so that the path can be moved out of the tuple; the reason's text is
    // turned into its domain value.
    auto& [root_id, path, reason, detected_at] = *values;
    return HealthIssueRow{root_id, std::move(path), domain::issue_reason_from_text(reason),
                          detected_at};
}

std::expected<HealthMissingRow, sqlite::Error> missing_row(const sqlite::Statement& statement) {
    auto values = sqlite::columns<std::int64_t, std::string, std::string, std::string, std::int64_t,
                                  std::int64_t>()(statement);
    if (!values) {
        return std::unexpected(values.error());
    }
    auto& [id, path, title, artist, missing_since, size_bytes] = *values;
    return HealthMissingRow{
        id, std::move(path), std::move(title), std::move(artist), missing_since, size_bytes};
}

using CountsByRoot = std::unordered_map<std::int64_t, std::int64_t>;

std::expected<CountsByRoot, sqlite::Error> counts_by_root(sqlite::Connection& connection,
                                                          std::string_view sql) {
    auto rows =
        sqlite::collect_rows(connection, sql, sqlite::columns<std::int64_t, std::int64_t>());
    if (!rows) {
        return std::unexpected(rows.error());
    }
    CountsByRoot counts;
    for (const auto& [root_id, count] : *rows) {
        // emplace keeps the first count if a root id comes twice, so the statement should give one
        // row per root.
        counts.emplace(root_id, count);
    }
    return counts;
}

// The root id goes beside the run and not into it, as read_root_lookups uses it as the map key.
std::expected<std::pair<std::int64_t, ScanRunRow>, sqlite::Error> scan_run_row(
    const sqlite::Statement& statement) {
    auto values =
        sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                        std::int64_t, std::int64_t, std::int64_t, std::int64_t>()(statement);
    if (!values) {
        return std::unexpected(values.error());
    }
    const auto& [root_id, finished_at, duration_ms, files_seen, files_read, files_saved,
                 files_missing, issues, complete] = *values;
    // The fields are filled by position, so their order must match ScanRunRow; any nonzero
    // `complete` is true.
    return std::pair{root_id, ScanRunRow{finished_at, duration_ms, files_seen, files_read,
                                         files_saved, files_missing, issues, complete != 0}};
}

// Three maps keyed by root id. A root missing from one has a count of 0 there, or no recorded run.
struct RootLookups {
    CountsByRoot missing;
    CountsByRoot issues;
    std::unordered_map<std::int64_t, ScanRunRow> runs;
};

// Three statements cover all roots at once, so the number of queries does not grow with the number
// of roots.
std::expected<RootLookups, sqlite::Error> read_root_lookups(sqlite::Connection& connection) {
    RootLookups lookups;
    auto missing = counts_by_root(connection, health_sql::kMissingPerRoot);
    if (!missing) {
        return std::unexpected(missing.error());
    }
    lookups.missing = std::move(*missing);
    auto issues = counts_by_root(connection, health_sql::kIssuesPerRoot);
    if (!issues) {
        return std::unexpected(issues.error());
    }
    lookups.issues = std::move(*issues);
    auto runs = sqlite::collect_rows(connection, health_sql::kScanRuns, &scan_run_row);
    if (!runs) {
        return std::unexpected(runs.error());
    }
    for (auto& [root_id, run] : *runs) {
        lookups.runs.emplace(root_id, run);
    }
    return lookups;
}

std::int64_t count_of(const CountsByRoot& counts, std::int64_t root_id) {
    const auto found = counts.find(root_id);
    return found == counts.end() ? 0 : found->second;
}

std::vector<RootHealth> roots_with(std::vector<RootRow> roots, const RootLookups& lookups) {
    std::vector<RootHealth> out;
    out.reserve(roots.size());
    for (auto& root : roots) {
        // Removed roots are left out of the result even if the lookups still hold counts for them.
        if (root.status == kRootStatusRemoved) {
            continue;
        }
        RootHealth entry;
        entry.missing = count_of(lookups.missing, root.id);
        entry.issues = count_of(lookups.issues, root.id);
        // A root without a recorded run keeps the default last_scan.
        if (const auto run = lookups.runs.find(root.id); run != lookups.runs.end()) {
            entry.last_scan = run->second;
        }
        // Moved last, after the lookups above have used the root's id.
        entry.root = std::move(root);
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

namespace health_parts {

std::expected<HealthIssueList, sqlite::Error> read_issues(sqlite::Connection& connection) {
    HealthIssueList list;
    // Counted by a statement of its own, since the rows below stop at kHealthListCap and the total
    // may be larger.
    auto total = count_rows(connection, health_sql::kIssueTotal);
    if (!total) {
        return std::unexpected(total.error());
    }
    list.total = *total;
    auto rows =
        sqlite::collect_rows(connection, health_sql::kIssueRows, &issue_row, kHealthListCap);
    if (!rows) {
        return std::unexpected(rows.error());
    }
    list.rows = std::move(*rows);
    return list;
}

// Follows the pattern of read_issues: a full total first, then at most kHealthListCap rows.
std::expected<HealthMissingList, sqlite::Error> read_missing(sqlite::Connection& connection) {
    HealthMissingList list;
    auto total = count_rows(connection, health_sql::kMissingTotal);
    if (!total) {
        return std::unexpected(total.error());
    }
    list.total = *total;
    auto rows =
        sqlite::collect_rows(connection, health_sql::kMissingRows, &missing_row, kHealthListCap);
    if (!rows) {
        return std::unexpected(rows.error());
    }
    list.rows = std::move(*rows);
    return list;
}

// With `known` given, the query for the roots is skipped. `roots_failed` tells a failure to read
// the roots from one in the lookups; it is only ever set to true here, so the caller must start it
// at false.
std::expected<std::vector<RootHealth>, sqlite::Error> read_roots(
    sqlite::Connection& connection, std::optional<std::vector<RootRow>> known, bool& roots_failed) {
    if (!known) {
        auto read = catalog::read_library_roots(connection);
        if (!read) {
            roots_failed = true;
            return std::unexpected(read.error());
        }
        known = std::move(*read);
    }
    auto lookups = read_root_lookups(connection);
    if (!lookups) {
        return std::unexpected(lookups.error());
    }
    return roots_with(std::move(*known), *lookups);
}

// The ranges come in ascending order without gap or overlap. The first begins at the lowest 64-bit
// value and the last ends at the highest, so ids outside the bounds read here still fall into one.
// With ids 1 to 1000, span 300 and most 8, the width 999 gives 999 / 300 + 1 = 4 pieces and a step
// of 249; the ranges end at 250, 499, 748 and the maximum.
std::expected<std::vector<IdRange>, sqlite::Error> track_id_ranges(sqlite::Connection& connection,
                                                                   std::int64_t span,
                                                                   std::size_t most) {
    auto bounds = sqlite::one_row(connection, health_sql::kTrackIdBounds, "no id bounds",
                                  sqlite::columns<std::int64_t, std::int64_t>());
    if (!bounds) {
        return std::unexpected(bounds.error());
    }
    const auto [low, high] = *bounds;
    // The width in unsigned arithmetic: ids may lie anywhere in the 64-bit range.
    const auto width = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    std::size_t pieces = 1;
    // A span of 0 would divide by zero; such a span, or bounds that do not differ, leaves one
    // piece.
    if (high > low && span > 0) {
        pieces = static_cast<std::size_t>(
            std::min<std::uint64_t>(most, width / static_cast<std::uint64_t>(span) + 1));
    }
    // Also catches a `most` of 0, which would make the division for the step fail.
    if (pieces <= 1) {
        return std::vector<IdRange>{IdRange{}};
    }
    std::vector<IdRange> ranges;
    // Rounds down, and the last range takes the rest. Ids 1 to 3 with span 1 give 3 pieces and a
    // step of 0, so the middle range runs from 2 to 1 and holds no id.
    const std::uint64_t step = width / pieces;
    std::int64_t first = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = 1; i < pieces; ++i) {
        // The unsigned sum wraps and the cast brings it back, so a negative `low` works too.
        // `last` stays below `high`, so adding 1 to it cannot overflow.
        const auto last = static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + step * i);
        ranges.push_back(IdRange{first, last});
        first = last + 1;
    }
    ranges.push_back(IdRange{first, std::numeric_limits<std::int64_t>::max()});
    return ranges;
}

}  // namespace health_parts

std::expected<HealthIssueList, StoreError> read_health_issues(const Store& store) {
    return ops::read(store, kHealthReadCode, &health_parts::read_issues);
}

std::expected<HealthMissingList, StoreError> read_health_missing(const Store& store) {
    return ops::read(store, kHealthReadCode, &health_parts::read_missing);
}

std::expected<std::vector<RootHealth>, StoreError> read_health_roots(const Store& store) {
    auto roots = select_library_roots(store);
    if (!roots) {
        return std::unexpected(std::move(roots.error()));
    }
    return ops::read(store, kHealthReadCode, [&](sqlite::Connection& connection) {
        // Needed only for the call: the roots are already known here, so read_roots never sets it.
        bool roots_failed = false;
        return health_parts::read_roots(connection, std::move(*roots), roots_failed);
    });
}

std::expected<HealthReport, StoreError> health_report(const Store& store) {
    std::optional<std::vector<RootRow>> known_roots;
    // Roots from a current snapshot save a query; without one the optional stays empty, which
    // read_roots takes as the sign to read them itself.
    if (const auto snapshot = index::current_snapshot(store)) {
        known_roots = snapshot->roots;
    }
    // This connection is required, so failing to get it fails the report, while a missing side
    // connection only leaves fewer to read with.
    auto lease = store.reader->acquire();
    if (!lease) {
        return std::unexpected(ops::failed(kHealthReadCode, lease.error()));
    }
    // The other connections come from a pool of their own, only those free now: while another
    // spread read holds them, this one reads its parts on fewer, down to its first alone.
    std::vector<ReaderPool::Lease> side;
    // Plain pointers to connections held by the leases in `side`, which must therefore live until
    // the report is read.
    std::vector<sqlite::Connection*> others;
    // Without a side pool the loop does not run and the report is read on the first connection
    // alone.
    while (store.side_reader && side.size() < health_parts::kSideConnections) {
        auto taken = store.side_reader->try_acquire();
        if (!taken) {
            break;
        }
        // The pointer is to the connection and not to the lease, so it is taken before the lease
        // is moved into `side`.
        others.push_back(&**taken);
        side.push_back(std::move(*taken));
    }
    return health_parts::read_health_report(**lease, others, std::move(known_roots));
}

}  // namespace zuno::store
