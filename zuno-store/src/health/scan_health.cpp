/*
 * Stores what a scan of a root found: issue rows up to a cap in scan_issues, and one summary row
 * per root in scan_runs. A scan's result is one write transaction: its issues are upserted with a
 * single timestamp, a complete scan then prunes the root's rows with an older one, and the summary
 * goes in last with the issue count. The prune tells fresh rows from stale ones by that timestamp,
 * so the steps must share it and keep their order. Issues of single files are added and cleared by
 * separate writes.
 */
#include "zuno/store/health.hpp"

#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kHealthWriteCode = "DB_HEALTH_WRITE_FAILED";

constexpr std::string_view kCountRootIssues =
    "SELECT COUNT(*) FROM scan_issues WHERE root_id = :root_id";

// The upsert of one issue inside a scan's transaction; the cap is the caller's count.
constexpr std::string_view kUpsertIssue =
    "INSERT INTO scan_issues (root_id, path, reason, detected_at, checked_at)\n"
    " VALUES (:root_id, :path, :reason, :now, :now)\n"
    " ON CONFLICT (root_id, path) DO UPDATE SET\n"
    "  reason = excluded.reason, checked_at = excluded.checked_at";

using sqlite::named;

// COUNT(*) yields a row even when nothing matches, so a root without issues gives 0 rather than an
// error.
std::expected<std::int64_t, sqlite::Error> count_root_issues(sqlite::Connection& connection,
                                                             std::int64_t root_id) {
    auto statement = connection.prepare(kCountRootIssues);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_named(named("root_id", root_id)); !bound)
        return std::unexpected(bound.error());
    return sqlite::one_value<std::int64_t>(*statement, "no issue count");
}

// Steps 1 to 3: the issues written in order until the running count reaches the cap.
std::expected<void, sqlite::Error> write_issues(sqlite::Connection& connection,
                                                std::int64_t root_id, bool complete,
                                                std::span<const ScanIssue> issues,
                                                std::int64_t now) {
    // A complete scan counts from 0, since the stored rows it does not write again are pruned
    // afterwards and must not use up the cap. An incomplete scan keeps the stored rows, so they
    // count first: with two places left under the cap and three issues given, the third is not
    // written.
    std::int64_t count = 0;
    if (!complete) {
        auto stored = count_root_issues(connection, root_id);
        if (!stored)
            return std::unexpected(stored.error());
        count = *stored;
    }
    // The conflict branch leaves detected_at alone, so an issue met again keeps the time it was
    // first seen while its reason and checked_at move on.
    auto upsert = connection.prepare(kUpsertIssue);
    if (!upsert)
        return std::unexpected(upsert.error());
    for (const auto& issue : issues) {
        if (count >= kScanIssueCap)
            break;
        // The statement is prepared once for all issues; SQLite refuses new bindings on a
        // statement that has been stepped and not reset.
        upsert->reset();
        const std::string_view reason = domain::issue_reason_text(issue.reason);
        if (auto bound = upsert->bind_named(named("root_id", root_id), named("path", issue.path),
                                            named("reason", reason), named("now", now));
            !bound)
            return bound;
        if (auto done = upsert->run(); !done)
            return done;
        if (complete || connection.changes() > 0)
            ++count;
    }
    return {};
}

}  // namespace

std::expected<void, StoreError> record_scan_result(const Store& store, std::int64_t root_id,
                                                   const ScanRunSummary& summary,
                                                   std::span<const ScanIssue> issues) {
    return record_scan_result_at(store, root_id, summary, issues, ops::now_unix_ms());
}

std::expected<void, StoreError> record_scan_result_at(const Store& store, std::int64_t root_id,
                                                      const ScanRunSummary& summary,
                                                      std::span<const ScanIssue> issues,
                                                      std::int64_t now_ms) {
    return ops::write_transaction(
        store, kHealthWriteCode,
        [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
            if (auto written = write_issues(connection, root_id, summary.complete, issues, now_ms);
                !written)
                return written;
            std::int64_t issue_count = 0;
            // Only a complete scan can take a path's absence from its issues as a sign that the
            // problem is gone. The rows just upserted carry checked_at equal to now and survive
            // the strict comparison: at now = 2000 a row checked at 1000 goes and one checked at
            // 2000 stays. Pruning before the upsert would delete known issues and lose their
            // detected_at.
            if (summary.complete) {
                if (auto pruned = connection.run_named(
                        "DELETE FROM scan_issues WHERE root_id = :root_id AND checked_at < :now",
                        named("root_id", root_id), named("now", now_ms));
                    !pruned)
                    return pruned;
                // The number of issues the scan passed in, which can exceed the rows stored once
                // the cap cuts them off. An incomplete scan records the stored rows instead, older
                // ones included.
                issue_count = saturating_count(issues.size());
            } else {
                auto stored = count_root_issues(connection, root_id);
                if (!stored)
                    return std::unexpected(stored.error());
                issue_count = *stored;
            }
            const std::int64_t complete = summary.complete ? 1 : 0;
            // The conflict on root_id replaces every other column, so the table holds the latest
            // recorded run of a root and no earlier ones.
            return connection.run_named(
                "INSERT INTO scan_runs (root_id, finished_at, duration_ms, files_seen, "
                "files_read,\n"
                "  files_saved, files_missing, issues, complete)\n"
                " VALUES (:root_id, :finished_at, :duration_ms, :files_seen, :files_read,\n"
                "  :files_saved, :files_missing, :issues, :complete)\n"
                " ON CONFLICT (root_id) DO UPDATE SET\n"
                "  finished_at = excluded.finished_at, duration_ms = excluded.duration_ms,\n"
                "  files_seen = excluded.files_seen, files_read = excluded.files_read,\n"
                "  files_saved = excluded.files_saved, files_missing = excluded.files_missing,\n"
                "  issues = excluded.issues, complete = excluded.complete",
                named("root_id", root_id), named("finished_at", now_ms),
                named("duration_ms", summary.duration_ms), named("files_seen", summary.files_seen),
                named("files_read", summary.files_read), named("files_saved", summary.files_saved),
                named("files_missing", summary.files_missing), named("issues", issue_count),
                named("complete", complete));
        });
}

std::expected<void, StoreError> record_file_issue(const Store& store, std::int64_t root_id,
                                                  const ScanIssue& issue) {
    const std::int64_t now = ops::now_unix_ms();
    const std::string_view reason = domain::issue_reason_text(issue.reason);
    return ops::write(store, kHealthWriteCode, [&](sqlite::Connection& connection) {
        // Cap check and insert are one statement, so no other write can slip in between them.
        // Below the cap the row is inserted or updated; at the cap a path already stored for this
        // root is still updated, while a new path selects no row and is dropped without an error.
        return connection.run_named(
            "INSERT INTO scan_issues (root_id, path, reason, detected_at, checked_at)\n"
            " SELECT :root_id, :path, :reason, :now, :now\n"
            " WHERE (SELECT COUNT(*) FROM scan_issues WHERE root_id = :root_id) < :cap\n"
            "  OR EXISTS (SELECT 1 FROM scan_issues WHERE root_id = :root_id AND path = :path)\n"
            " ON CONFLICT (root_id, path) DO UPDATE SET\n"
            "  reason = excluded.reason, checked_at = excluded.checked_at",
            named("root_id", root_id), named("path", issue.path), named("reason", reason),
            named("now", now), named("cap", kScanIssueCap));
    });
}

// Matches by path alone, so the issue goes whichever root it was recorded under; a path without an
// issue deletes nothing and still succeeds.
std::expected<void, StoreError> clear_file_issue(const Store& store, std::string_view path) {
    return ops::write(store, kHealthWriteCode, [&](sqlite::Connection& connection) {
        return connection.run_named("DELETE FROM scan_issues WHERE path = :path",
                                    named("path", path));
    });
}

}  // namespace zuno::store
