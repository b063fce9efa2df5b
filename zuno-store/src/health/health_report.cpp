#include "zuno/store/health_report.hpp"

#include <unordered_map>
#include <utility>

#include "health/health_report_sql.hpp"
#include "health/member_rows.hpp"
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
    return static_cast<std::uint64_t>(*count < 0 ? 0 : *count);
}

std::expected<HealthIssueRow, sqlite::Error> issue_row(const sqlite::Statement& statement) {
    auto values =
        sqlite::columns<std::int64_t, std::string, std::string, std::int64_t>()(statement);
    if (!values) {
        return std::unexpected(values.error());
    }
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
        counts.emplace(root_id, count);
    }
    return counts;
}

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
    return std::pair{root_id, ScanRunRow{finished_at, duration_ms, files_seen, files_read,
                                         files_saved, files_missing, issues, complete != 0}};
}

struct RootLookups {
    CountsByRoot missing;
    CountsByRoot issues;
    std::unordered_map<std::int64_t, ScanRunRow> runs;
};

std::expected<RootLookups, StoreError> read_root_lookups(const Store& store) {
    return ops::read(
        store, kHealthReadCode,
        [](sqlite::Connection& connection) -> std::expected<RootLookups, sqlite::Error> {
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
        });
}

std::int64_t count_of(const CountsByRoot& counts, std::int64_t root_id) {
    const auto found = counts.find(root_id);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

std::expected<HealthIssueList, StoreError> read_health_issues(const Store& store) {
    return ops::read(
        store, kHealthReadCode,
        [](sqlite::Connection& connection) -> std::expected<HealthIssueList, sqlite::Error> {
            HealthIssueList list;
            auto total = count_rows(connection, health_sql::kIssueTotal);
            if (!total) {
                return std::unexpected(total.error());
            }
            list.total = *total;
            auto rows = sqlite::collect_rows(connection, health_sql::kIssueRows, &issue_row,
                                             kHealthListCap);
            if (!rows) {
                return std::unexpected(rows.error());
            }
            list.rows = std::move(*rows);
            return list;
        });
}

std::expected<HealthMissingList, StoreError> read_health_missing(const Store& store) {
    return ops::read(
        store, kHealthReadCode,
        [](sqlite::Connection& connection) -> std::expected<HealthMissingList, sqlite::Error> {
            HealthMissingList list;
            auto total = count_rows(connection, health_sql::kMissingTotal);
            if (!total) {
                return std::unexpected(total.error());
            }
            list.total = *total;
            auto rows = sqlite::collect_rows(connection, health_sql::kMissingRows, &missing_row,
                                             kHealthListCap);
            if (!rows) {
                return std::unexpected(rows.error());
            }
            list.rows = std::move(*rows);
            return list;
        });
}

std::expected<std::vector<RootHealth>, StoreError> read_health_roots(const Store& store) {
    auto roots = select_library_roots(store);
    if (!roots) {
        return std::unexpected(std::move(roots.error()));
    }
    auto lookups = read_root_lookups(store);
    if (!lookups) {
        return std::unexpected(std::move(lookups.error()));
    }
    std::vector<RootHealth> out;
    out.reserve(roots->size());
    for (auto& root : *roots) {
        if (root.status == kRootStatusRemoved) {
            continue;
        }
        RootHealth entry;
        entry.missing = count_of(lookups->missing, root.id);
        entry.issues = count_of(lookups->issues, root.id);
        if (const auto run = lookups->runs.find(root.id); run != lookups->runs.end()) {
            entry.last_scan = run->second;
        }
        entry.root = std::move(root);
        out.push_back(std::move(entry));
    }
    return out;
}

std::expected<HealthReport, StoreError> health_report(const Store& store) {
    HealthReport report;
    auto issues = read_health_issues(store);
    if (!issues) {
        return std::unexpected(std::move(issues.error()));
    }
    report.issues = std::move(*issues);
    auto missing = read_health_missing(store);
    if (!missing) {
        return std::unexpected(std::move(missing.error()));
    }
    report.missing = std::move(*missing);
    auto duplicates = read_health_duplicates(store);
    if (!duplicates) {
        return std::unexpected(std::move(duplicates.error()));
    }
    report.duplicates = std::move(*duplicates);
    auto incomplete = read_health_incomplete(store);
    if (!incomplete) {
        return std::unexpected(std::move(incomplete.error()));
    }
    report.incomplete = std::move(*incomplete);
    auto roots = read_health_roots(store);
    if (!roots) {
        return std::unexpected(std::move(roots.error()));
    }
    report.roots = std::move(*roots);
    return report;
}

}  // namespace zuno::store
