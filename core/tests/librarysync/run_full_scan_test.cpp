// The finish of a full scan over a stand-in scan result, a manual clock, a journal of what the
// store, the events, the trim and the snapshot writer were asked, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "librarysync/log_lines.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/core/librarysync/run_full_scan.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using std::chrono::hours;
using std::chrono::sys_days;
using testing::ScanRig;
using zuno::testing::ScopedRecordingSink;

using Journal = std::vector<std::string>;

// Which levels count depends on the order of the level enum, as the test is `<=`: a level placed
// after Warn is left out.
std::size_t warnings(const zuno::testing::RecordingSink& sink) {
    const auto records = sink.records();
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(),
                      [](const auto& r) { return r.level <= domain::log::Level::Warn; }));
}

// The fixture gives every collaborator of the finish the same journal, so a test can compare one
// list and see the order across the store, the events, the trim and the snapshot writer. A test
// sets the answers and failures on the rig first, then calls finish(), then reads the journal and
// the files.
class RunFullScan : public ::testing::Test {
  protected:
    RunFullScan() {
        rig_.sync().journal = [this](std::string what) { note(std::move(what)); };
        // Only these two kinds of event are noted; other events leave no entry, so they cannot
        // disturb the journals the tests compare.
        rig_.events().on_emit = [this](const ipc::events::DomainEvent& event) {
            if (std::holds_alternative<ipc::events::DomainLibraryChanged>(event)) {
                note("changed");
            } else if (const auto* done = std::get_if<ipc::events::DomainScanComplete>(&event)) {
                note("complete " + std::to_string(done->total));
            }
        };
        // A count other than zero lets the finish go on to the ledger read and the snapshot; with
        // 0 the journal would end at "sync".
        rig_.sync().sync_answer = store::SyncResult<std::uint64_t>(3);
        // Noon on 14 March 2026 in UTC is where the name ledger-2026-03-14.csv in the tests comes
        // from.
        set_now(sys_days(std::chrono::year{2026} / 3 / 14) + hours(12));
    }

    // The lock lets a callback that runs on another thread note its step while the test reads the
    // journal.
    void note(std::string what) {
        std::lock_guard lock(mutex_);
        journal_.push_back(std::move(what));
    }
    // Hands out a copy made under the lock, so a comparison works on a list that no longer
    // changes.
    Journal journal() {
        std::lock_guard lock(mutex_);
        return journal_;
    }
    // The day clock reads now_ through its callback, so now_ is assigned before the clock is
    // built. Call this before the finish() that should see the new day, since finish() passes on
    // the address of the clock held in today_.
    void set_now(std::chrono::system_clock::time_point now) {
        now_ = now;
        today_ = *ledger::LocalDayClock::in_zone([this] { return now_; }, "UTC");
    }

    // One finish over the given summary; the scan takes 1,234 ms on the manual clock.
    void finish(ScanSummary summary, bool announce = true, bool cancel = false,
                std::int64_t root_id = 0) {
        runtime::CancellationSource source;
        FullScanParts parts;
        parts.clock = &rig_.clock();
        parts.today = &*today_;
        // The callback holds source, summary and cancel by reference, which works because the
        // whole finish runs inside this call. A cancel comes after the scan's work and before the
        // summary is returned, so the finish gets a full summary together with a cancelled token.
        // The clock step is what later appears as duration_ms 1234.
        parts.run_scan = [&](ScanProgressReporter&, const runtime::CancellationToken&) {
            rig_.clock().advance(std::chrono::milliseconds(1'234));
            if (cancel) {
                source.cancel();
            }
            return summary;
        };
        parts.spawn_trim = [this] { note("trim"); };
        // The step is noted before any failure is produced, so a writer that fails or throws still
        // leaves "snapshot" in the journal. With snapshot_failure at 0 the real writer runs and
        // the tests can look for its files.
        parts.write_snapshot = [this](ipc::AppFolders folders, std::vector<store::LedgerRow> rows,
                                      std::uint32_t keep, std::chrono::year_month_day day) {
            note("snapshot");
            if (snapshot_failure == 1) {
                return std::expected<void, domain::AppError>(std::unexpected(domain::AppError(
                    "LEDGER_SNAPSHOT_FAILED", domain::Severity::Warning, "disk full")));
            }
            if (snapshot_failure == 2) {
                throw std::runtime_error("writer crashed");
            }
            return ledger::write_ledger_snapshot(std::move(folders), std::move(rows), keep, day);
        };
        RootSyncConfig config = rig_.config();
        // Zero keeps the rig's own root; any other id makes the finish act for that root instead.
        if (root_id != 0) {
            config.root_id = root_id;
        }
        run_full_scan(rig_.syncer(), config, source.token(), announce, parts);
    }

    // The figures differ where they can, so a test can tell them apart: 12 seen turns up in
    // "complete 12", and 2 read and 2 saved turn up in the scan_runs row.
    static ScanSummary changing() {
        ScanSummary summary;
        summary.files_seen = 12;
        summary.files_read = 2;
        summary.files_saved = 2;
        summary.changed = true;
        summary.complete = true;
        return summary;
    }
    // `changed` is left at its default here, and that alone sends the finish down the path with
    // the needs-sync check.
    static ScanSummary unchanged() {
        ScanSummary summary;
        summary.files_seen = 12;
        summary.complete = true;
        return summary;
    }
    std::vector<std::string> snapshot_files() {
        std::vector<std::string> names;
        for (const auto& entry : ledger::list_ledger_snapshots(rig_.syncer().folders->backups)) {
            names.push_back(entry.file_name);
        }
        return names;
    }

    ScanRig rig_;
    std::mutex mutex_;
    Journal journal_;
    std::chrono::system_clock::time_point now_;
    // Empty only until the constructor calls set_now(), so finish() can dereference it without a
    // check.
    std::optional<ledger::LocalDayClock> today_;
    int snapshot_failure = 0;  // 1: the writer fails, 2: the writer throws
};

TEST_F(RunFullScan, AChangingScanRunsEveryStepInOrder) {
    auto summary = changing();
    summary.issues.push_back({(rig_.music() / "bad.mp3").string(), domain::IssueReason::Failed});
    finish(summary);
    EXPECT_EQ(journal(),
              (Journal{"record", "changed", "trim", "complete 12", "sync", "read", "snapshot"}))
        << "a changed library skips the needs-sync check";
    EXPECT_EQ(snapshot_files(), std::vector<std::string>{"ledger-2026-03-14.csv"});

    // The record step reaches the real database, which is read here through a connection of its
    // own. The row breaks down as 1234 ms from the clock step, 12, 2 and 2 from changing(), 0
    // missing because the summary never sets it, and 1 for complete.
    zuno::testing::SqlFile sql(rig_.folder() / "library.db");
    EXPECT_EQ(sql.one("SELECT duration_ms || ' ' || files_seen || ' ' || files_read || ' ' || "
                      "files_saved || ' ' || files_missing || ' ' || complete FROM scan_runs"),
              "1234 12 2 2 0 1");
    EXPECT_EQ(sql.one("SELECT reason FROM scan_issues"), "failed");
}

// Each case sets what the ledger check and the sync answer, then compares how far the finish got.
// The first case gives no sync answer because its journal must end at "needs".
TEST_F(RunFullScan, AnUnchangedRescanSynchronisesOnlyWhenTheLedgerSaysSo) {
    struct Case {
        std::optional<store::SyncResult<bool>> needs;
        std::optional<store::SyncResult<std::uint64_t>> synced;
        Journal expected;
        const char* reason;
    };
    const auto failure =
        std::unexpected(domain::AppError("DB_LEDGER_READ_FAILED", domain::Severity::High, "no"));
    const Case cases[] = {
        {false, std::nullopt, {"record", "needs"}, "nothing to synchronise"},
        {true, 3u, {"record", "needs", "sync", "read", "snapshot"}, "the ledger is behind"},
        {store::SyncResult<bool>(failure),
         3u,
         {"record", "needs", "sync", "read", "snapshot"},
         "a failed check synchronises anyway"},
        {true, 0u, {"record", "needs", "sync"}, "a sync that changed no row writes no snapshot"},
    };
    for (const Case& c : cases) {
        ScopedRecordingSink sink;
        journal_.clear();
        // A snapshot left by an earlier case would count as the one for this day, and the next
        // case would then end without "snapshot" in its journal.
        for (const auto& name : snapshot_files()) {
            stdfs::remove(rig_.syncer().folders->backups / name);
        }
        rig_.sync().needs_sync_answer = c.needs;
        rig_.sync().sync_answer = c.synced;
        // Announcing is off as well, so the event list has to be completely empty and not just
        // free of library changes.
        finish(unchanged(), false);
        EXPECT_EQ(journal(), c.expected) << c.reason;
        EXPECT_TRUE(rig_.events().events().empty()) << "no library:changed, no trim";
        EXPECT_EQ(warnings(*sink), 0u) << c.reason << ": nothing logged";
    }
}

// The two conditions are crossed: the first finish is announced but changes nothing, the second
// changes the library but is not announced. Each expected count of 1 can therefore come from one
// finish only.
TEST_F(RunFullScan, AnnounceSendsScanCompleteOnly) {
    finish(unchanged(), true);
    finish(changing(), false);
    const Journal j = journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "complete 12"), 1) << "only the announced scan";
    EXPECT_EQ(std::count(j.begin(), j.end(), "changed"), 1) << "the rescan still says changed";
}

// The summary says changed and complete, and announcing is on, so the cancelled token is the only
// thing that can hold the steps back. Even "record" must be absent.
TEST_F(RunFullScan, ACancelledScanLeavesNoTrace) {
    finish(changing(), true, true);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(snapshot_files().empty());
}

TEST_F(RunFullScan, FailuresAreLoggedAndTheRestRuns) {
    ScopedRecordingSink sink;
    // The store notes "record" before it fails, so the journal matches that of a successful finish
    // and only the log shows the difference.
    rig_.sync().fail_record = true;
    finish(changing());
    EXPECT_TRUE(sink->has_message("Could not record the scan result"));
    EXPECT_EQ(journal(),
              (Journal{"record", "changed", "trim", "complete 12", "sync", "read", "snapshot"}));

    journal_.clear();
    // fail_record is still set, so this finish meets both failures: it passes the first and stops
    // at the second, with neither "read" nor "snapshot" after "sync".
    rig_.sync().sync_answer = store::SyncResult<std::uint64_t>(
        std::unexpected(domain::AppError("DB_LEDGER_SYNC_FAILED", domain::Severity::High, "busy")));
    finish(changing());
    EXPECT_TRUE(sink->has_message("Could not update the library ledger"));
    EXPECT_EQ(journal().back(), "sync") << "no snapshot after a failed sync";
}

TEST_F(RunFullScan, OneSnapshotPerLocalDay) {
    finish(changing());
    finish(changing(), true, false, rig_.add_root(rig_.folder() / "second"));
    Journal j = journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "snapshot"), 1)
        << "the second changing scan of the day, on another root, finds the file";
    EXPECT_EQ(snapshot_files(), std::vector<std::string>{"ledger-2026-03-14.csv"});

    // 23:00 writes the 14th; 00:05 the next day writes the 15th.
    journal_.clear();
    // The file for the 14th has to go first, or the finish at 23:00 would find it and write
    // nothing.
    for (const auto& name : snapshot_files()) {
        stdfs::remove(rig_.syncer().folders->backups / name);
    }
    set_now(sys_days(std::chrono::year{2026} / 3 / 14) + hours(23));
    finish(changing());
    // Only 65 minutes pass, but the day in UTC changes, and it is the day that decides. The file
    // for the 14th stays beside the new one.
    set_now(sys_days(std::chrono::year{2026} / 3 / 15) + std::chrono::minutes(5));
    finish(changing());
    EXPECT_EQ(snapshot_files(),
              (std::vector<std::string>{"ledger-2026-03-14.csv", "ledger-2026-03-15.csv"}));
}

TEST_F(RunFullScan, SnapshotFailuresAndAnUnresolvableBackupsFolder) {
    struct Case {
        int failure;  // of the writer: 1 fails, 2 throws; 3: the ledger cannot be read
        const char* warning;
    };
    const Case cases[] = {
        {3, "Could not read the ledger for a snapshot"},
        {1, "Could not write the ledger snapshot"},
        {2, "The ledger snapshot task failed"},
    };
    // All three cases share one day. None of them leaves a file, so the next case gets to try
    // again, which shows that a failed attempt does not use up the day.
    for (const Case& c : cases) {
        ScopedRecordingSink sink;
        snapshot_failure = c.failure;
        // Value 3 means nothing to the writer callback; it makes the ledger read fail, before the
        // writer is reached.
        rig_.sync().fail_ledger_read = c.failure == 3;
        finish(changing());
        EXPECT_TRUE(sink->has_message(c.warning)) << c.warning;
        EXPECT_TRUE(snapshot_files().empty());
    }

    // A `backups` link that leads out of the configuration folder is refused: no word of it.
    ScopedRecordingSink sink;
    snapshot_failure = 0;
    rig_.sync().fail_ledger_read = false;
    const auto outside = rig_.folder() / "outside";
    stdfs::create_directories(outside);
    stdfs::create_directories(rig_.syncer().folders->config);
    // The link can only be created once nothing else has the name, so whatever stands at the
    // backups path is removed first.
    stdfs::remove_all(rig_.syncer().folders->backups);
    stdfs::create_directory_symlink(outside, rig_.syncer().folders->backups);
    journal_.clear();
    finish(changing());
    EXPECT_EQ(journal().back(), "sync") << "the finish ends before the ledger is read";
    EXPECT_EQ(warnings(*sink), 0u);
    EXPECT_TRUE(stdfs::is_empty(outside));
}

}  // namespace
}  // namespace zuno::core::librarysync
