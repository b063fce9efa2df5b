// The records of a root's scans on a real library.db: the issue rows a full scan refreshes
// under the per-root cap, the watcher's single-file writes, and the run row, all or nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "library_fixture.hpp"
#include "zuno/store/health.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::store {
namespace {

using domain::IssueReason;
using testing::exec;
using testing::one;
using testing::rows;

class ScanHealth : public testing::LibraryDatabase {
  protected:
    // The base has to set up first, since db() is used right after it. Root 2 lets a test show
    // that work on root 1 leaves another root alone.
    void SetUp() override {
        LibraryDatabase::SetUp();
        exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
    }

    // `count` stored issues of the root, paths "<prefix>00000" on, checked and detected at 1.
    void store_issues(std::int64_t root, const std::string& prefix, int count) {
        // A count of 3 gives 00000 to 00002. The seed row 0 comes without a condition, so count
        // must be at least 1. The prefix is pasted into the SQL text and must not hold a single
        // quote.
        exec(db(), fmt::format("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i + 1 < {2}) INSERT INTO scan_issues (root_id, path, reason, "
                               "detected_at, checked_at) SELECT {0}, '{1}' || printf('%05d', i), "
                               "'failed', 1, 1 FROM n",
                               root, prefix, count));
    }

    std::string count_of(std::int64_t root) {
        return one(db(), fmt::format("SELECT COUNT(*) FROM scan_issues WHERE root_id = {}", root));
    }

    std::string run_row(std::int64_t root) {
        return one(db(), fmt::format("SELECT finished_at, duration_ms, files_seen, files_read, "
                                     "files_saved, files_missing, issues, complete FROM scan_runs "
                                     "WHERE root_id = {}",
                                     root));
    }
};

// Numbers are padded like those of store_issues, so the same prefix and number give the same path
// in both.
std::vector<ScanIssue> issues_named(const std::string& prefix, int first, int count) {
    std::vector<ScanIssue> issues;
    for (int i = first; i < first + count; ++i)
        issues.push_back({fmt::format("{}{:05}", prefix, i), IssueReason::Unreadable});
    return issues;
}

// The five numbers of each summary differ from one another, so two swapped columns change the
// string that run_row returns. The issue count isn't in here: recording takes it from the list or
// from the table.
constexpr ScanRunSummary kComplete{1234, 50, 40, 30, 2, true};
constexpr ScanRunSummary kIncomplete{99, 5, 4, 3, 0, false};

TEST_F(ScanHealth, CompleteScanWithoutIssuesClearsTheRootAndRecordsZero) {
    store_issues(1, "/m/old", 3);
    store_issues(2, "/n/other", 2);
    ASSERT_TRUE(record_scan_result_at(store_, 1, kComplete, {}, 5000));
    EXPECT_EQ(count_of(1), "0");
    EXPECT_EQ(count_of(2), "2") << "another root's issues stay";
    EXPECT_EQ(run_row(1), "5000|1234|50|40|30|2|0|1");
}

TEST_F(ScanHealth, CompleteScanWritesUpToTheCapAndRecordsEveryIssue) {
    store_issues(1, "/m/stale", 4);
    // This path is in the list below but at index 10,500, past the 10,000 that get written. It
    // isn't refreshed, and the complete scan drops it even though the scan reported it.
    exec(db(), "INSERT INTO scan_issues VALUES (1, '/m/f10500', 'failed', 1, 1)");
    const auto issues = issues_named("/m/f", 0, 12'000);
    ASSERT_TRUE(record_scan_result_at(store_, 1, kComplete, issues, 5000));
    // MIN(checked_at) equal to 5000 proves that no row kept its old time of 1.
    EXPECT_EQ(one(db(),
                  "SELECT COUNT(*), MIN(path), MAX(path), MIN(checked_at) FROM scan_issues "
                  "WHERE root_id = 1"),
              "10000|/m/f00000|/m/f09999|5000")
        << "the first 10,000 of the list; stale rows and a stored path beyond the cap are gone";
    EXPECT_EQ(run_row(1), "5000|1234|50|40|30|2|12000|1") << "issues counts the whole list";
}

TEST_F(ScanHealth, IncompleteScanFillsOnlyTheRoomLeftAndDeletesNothing) {
    // The room is 10,000 - 9,995 = 5. The list runs new0, s00000, new1, s00001, new2 and on, so
    // those five are written; only three of them add rows, and the count ends at 9,998 and not at
    // the cap.
    store_issues(1, "/m/s", 9'995);
    // Stored paths and new ones alternate: each written issue counts, refreshed or new.
    std::vector<ScanIssue> issues;
    for (int i = 0; i < 5; ++i) {
        issues.push_back({fmt::format("/m/new{}", i), IssueReason::Unsupported});
        issues.push_back({fmt::format("/m/s{:05}", i), IssueReason::Unsupported});
    }
    ASSERT_TRUE(record_scan_result_at(store_, 1, kIncomplete, issues, 5000));
    EXPECT_EQ(rows(db(), "SELECT path FROM scan_issues WHERE checked_at = 5000 ORDER BY path"),
              (std::vector<std::string>{"/m/new0", "/m/new1", "/m/new2", "/m/s00000", "/m/s00001"}))
        << "the first five of the list";
    EXPECT_EQ(count_of(1), "9998") << "unwritten stored rows stay";
    EXPECT_EQ(run_row(1), "5000|99|5|4|3|0|9998|0") << "issues is the stored count afterwards";
}

TEST_F(ScanHealth, KnownPathKeepsItsFirstDetection) {
    exec(db(), "INSERT INTO scan_issues VALUES (1, '/m/a.mp3', 'unreadable', 100, 100)");
    // The second pass starts from the row the first one left. detected_at stays 100 through both,
    // so a complete scan can't simply empty the root and insert the list again: that would lose
    // the 100.
    for (bool complete : {true, false}) {
        ScanRunSummary summary = kComplete;
        summary.complete = complete;
        const std::int64_t now = complete ? 5000 : 6000;
        const std::vector<ScanIssue> issues{{"/m/a.mp3", IssueReason::Failed}};
        ASSERT_TRUE(record_scan_result_at(store_, 1, summary, issues, now));
        EXPECT_EQ(one(db(), "SELECT reason, detected_at, checked_at FROM scan_issues"),
                  fmt::format("failed|100|{}", now))
            << (complete ? "complete" : "incomplete");
    }
}

TEST_F(ScanHealth, FileIssueAtTheCapRefreshesButAddsNothing) {
    store_issues(1, "/m/s", 10'000);
    auto sync = make_sync_store(store_);
    ASSERT_TRUE(sync->record_file_issue(1, {"/m/s00007", IssueReason::Unsupported}));
    ASSERT_TRUE(sync->record_file_issue(1, {"/m/brand-new", IssueReason::Unsupported}))
        << "a refused path is no error";
    EXPECT_EQ(count_of(1), "10000");
    // record_file_issue takes no time, so the test can only ask that checked_at moved on from 1.
    EXPECT_EQ(one(db(),
                  "SELECT reason, detected_at, checked_at > 1 FROM scan_issues WHERE path = "
                  "'/m/s00007'"),
              "unsupported|1|1");

    ASSERT_TRUE(sync->record_file_issue(2, {"/n/x", IssueReason::Unreadable}));
    EXPECT_EQ(
        one(db(), "SELECT reason, detected_at = checked_at FROM scan_issues WHERE root_id = 2"),
        "unreadable|1")
        << "the cap is per root";
}

// The call names no root, and the same path may be stored under several, so one call has to reach
// them all.
TEST_F(ScanHealth, ClearingAPathDropsItUnderEveryRoot) {
    exec(db(),
         "INSERT INTO scan_issues VALUES (1, '/x', 'failed', 1, 1), (2, '/x', 'failed', 1, "
         "1), (1, '/y', 'failed', 1, 1)");
    auto sync = make_sync_store(store_);
    ASSERT_TRUE(sync->clear_file_issue("/x"));
    EXPECT_EQ(rows(db(), "SELECT path FROM scan_issues"), (std::vector<std::string>{"/y"}));
    EXPECT_TRUE(sync->clear_file_issue("/never")) << "a path without a row is no error";
}

TEST_F(ScanHealth, FailureLeavesThePreviousIssuesAndRunRowExactly) {
    store_issues(1, "/m/old", 3);
    // Gives the root a run row to lose as well; being incomplete, this scan leaves the three
    // stored issues in place.
    ASSERT_TRUE(record_scan_result_at(store_, 1, kIncomplete, {}, 4000));
    const auto before = testing::content_of(folder_ / "library.db");
    // The failure is placed on the run row, so the issue writes of the same call have to be undone
    // with it. SQLite fires a BEFORE INSERT trigger even if an upsert ends as an update.
    exec(db(),
         "CREATE TRIGGER fail_run BEFORE INSERT ON scan_runs BEGIN SELECT RAISE(ABORT, "
         "'no run row'); END");

    auto sync = make_sync_store(store_);
    const auto failed = sync->record_scan_result(1, kComplete, issues_named("/m/f", 0, 20));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "DB_HEALTH_WRITE_FAILED");
    EXPECT_EQ(failed.error().severity(), domain::Severity::High);
    // The trigger's own text, 'no run row', doesn't reach the message.
    EXPECT_EQ(failed.error().message(), "database operation failed (DB_HEALTH_WRITE_FAILED)");

    // Dropped before the second reading, as it was created after the first, so the trigger itself
    // can't make the two differ.
    exec(db(), "DROP TRIGGER fail_run");
    EXPECT_EQ(testing::content_of(folder_ / "library.db"), before)
        << "the upserts and the delete were rolled back";
}

TEST_F(ScanHealth, RemovingARootRemovesItsRecords) {
    ASSERT_TRUE(record_scan_result_at(store_, 2, kComplete, issues_named("/n/f", 0, 3), 5000));
    // No store call cleans up here: deleting the root row alone must take both kinds of record
    // with it.
    exec(db(), "DELETE FROM library_roots WHERE id = 2");
    EXPECT_EQ(count_of(2), "0");
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM scan_runs"), "0");
}

TEST(ScanHealthCounts, UnsignedCountsSaturate) {
    EXPECT_EQ(saturating_count(0), 0);
    // INT64_MAX itself passes unchanged. A plain cast would turn UINT64_MAX into -1, which a count
    // must not be.
    EXPECT_EQ(saturating_count(9'223'372'036'854'775'807ULL), INT64_MAX);
    EXPECT_EQ(saturating_count(UINT64_MAX), INT64_MAX);
}

}  // namespace
}  // namespace zuno::store
