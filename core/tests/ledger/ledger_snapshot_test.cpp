// The daily ledger snapshots on a temporary configuration folder with a real library.db, a
// real blocking pool and a clock standing in a chosen time zone: the day's first snapshot, the
// decision's silent and logged outcomes, pruning to the first and the newest snapshots, the
// file-name rule, and a pruning that finds a file gone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/temp_folder.hpp"
#include "zuno/core/ledger/daily_snapshot.hpp"
#include "zuno/core/ledger/ledger_document.hpp"
#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::ledger {
namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono;
using domain::log::Level;

year_month_day ymd(int y, unsigned m, unsigned d) {
    return {year{y}, month{m}, day{d}};
}

// The lines the snapshot decision logged (the store below it may log on its own).
std::vector<domain::log::Record> sync_lines(const zuno::testing::ScopedRecordingSink& sink) {
    std::vector<domain::log::Record> lines;
    for (auto& record : sink->records()) {
        if (record.target == "zuno_lib::librarysync")
            lines.push_back(std::move(record));
    }
    return lines;
}

// A test can start afresh by calling TearDown and SetUp again. That renews the store and the sync
// object, but not the pool, the clock time or the track counter, so a pool that was shut down
// stays shut down.
class LedgerSnapshots : public ::testing::Test {
  protected:
    void SetUp() override {
        folders_.config = folder_ / "config";
        folders_.backups = folders_.config / "backups";
        // Creating backups also creates config, which has to exist before library.db is opened in
        // it.
        stdfs::create_directories(folders_.backups);
        auto opened = store::open_store(folders_.config / "library.db");
        ASSERT_TRUE(opened) << opened.error().debug();
        store_ = opened->store;
        sync_ = store::make_sync_store(store_);
        add_tracks(2);
    }
    void TearDown() override { store::close_store_pools(store_); }

    // `count` more keyed tracks, then a ledger sync.
    void add_tracks(int count) {
        auto root = store::upsert_library_root(store_, "/music");
        ASSERT_TRUE(root);
        std::vector<store::ScannedTrack> batch;
        // The counter runs on across calls, so a later call adds new keys instead of repeating old
        // ones: SetUp gives key0 and key1, and add_tracks(1) then gives key2.
        for (int i = 0; i < count; ++i, ++tracks_) {
            store::ScannedTrack t;
            t.root_id = *root;
            t.rel_path = "f" + std::to_string(tracks_) + ".flac";
            t.track.path = "/music/" + t.rel_path;
            t.track.title = "Song " + std::to_string(tracks_);
            t.track.file_key = "key" + std::to_string(tracks_);
            batch.push_back(std::move(t));
        }
        ASSERT_TRUE(store::save_tracks(store_, batch));
        ASSERT_TRUE(sync_->sync_library_ledger());
    }

    // The clock reads `now_` in Tokyo (UTC+9, no daylight saving time).
    LocalDayClock tokyo_clock() {
        auto clock = LocalDayClock::in_zone([this] { return now_; }, "Asia/Tokyo");
        EXPECT_TRUE(clock) << clock.error();
        // ASSERT cannot be used in a function that returns a value, so a failed lookup is recorded
        // above and a default clock lets the test run on.
        return clock ? *clock : LocalDayClock();
    }

    // With an empty task the real snapshot file is written; a test can pass a task of its own
    // instead, such as one that throws. The tests look at the folder and the log straight
    // afterwards, so they need the work on the pool to be finished when this returns.
    void snapshot(std::uint64_t changed, LedgerSnapshotTask task = {}, std::uint32_t keep = 30) {
        const auto clock = tokyo_clock();
        snapshot_ledger_if_due(changed, {folders_, *sync_, pool_, clock, keep, std::move(task)});
    }

    // Every name in the backups folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : stdfs::directory_iterator(folders_.backups))
            out.push_back(entry.path().filename().string());
        // A folder is listed in no fixed order. The dates in the snapshot names are zero-padded,
        // so sorting by name also sorts by day.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Built from the ledger as it is now, so to compare with an older snapshot the text has to be
    // taken before more tracks are added.
    std::string ledger_csv() {
        auto rows = sync_->read_ledger_rows(domain::LedgerExportFilter::All);
        EXPECT_TRUE(rows);
        return write_ledger_document(domain::LedgerExportFormat::Csv,
                                     rows.value_or(std::vector<store::LedgerRow>{}));
    }

    // Snapshot files for `count` consecutive days from 2026-01-01.
    void make_snapshots(int count) {
        for (int i = 0; i < count; ++i)
            testing::write_file(
                folders_.backups / ledger_snapshot_file_name(sys_days{ymd(2026, 1, 1)} + days{i}),
                "old");
    }

    // Declared first and so destroyed last, after the store and the pool that may still use files
    // in it.
    testing::TempFolder folder_;
    ipc::AppFolders folders_;
    store::Store store_;
    std::shared_ptr<store::SyncStore> sync_;
    runtime::BlockingPool pool_;
    sys_seconds now_ = sys_days{ymd(2026, 12, 16)} + 14h + 59min + 59s;  // 23:59:59 in Tokyo
    int tracks_ = 0;
};

TEST_F(LedgerSnapshots, OneSnapshotPerLocalDay) {
    zuno::testing::ScopedRecordingSink sink;
    snapshot(0);
    EXPECT_TRUE(names().empty()) << "a sync that changed nothing takes no snapshot";

    snapshot(2);
    const std::string first = ledger_csv();
    EXPECT_EQ(names(), std::vector<std::string>{"ledger-2026-12-16.csv"});
    EXPECT_EQ(testing::read_file(folders_.backups / "ledger-2026-12-16.csv"), first);
    const auto records = sync_lines(sink);
    // One record for two calls: the call with nothing changed logged nothing.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, Level::Debug);
    EXPECT_EQ(records[0].message, "Wrote the daily ledger snapshot");

    // The third track makes the ledger differ from `first`, so a rewritten file would be noticed.
    add_tracks(1);
    snapshot(1);
    EXPECT_EQ(testing::read_file(folders_.backups / "ledger-2026-12-16.csv"), first)
        << "the day's snapshot is neither written again nor refreshed";

    now_ += 2s;  // 00:00:01 of the next day in Tokyo, still the 16th in UTC
    snapshot(1);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"ledger-2026-12-16.csv", "ledger-2026-12-17.csv"}));
    EXPECT_EQ(testing::read_file(folders_.backups / "ledger-2026-12-17.csv"), ledger_csv());
}

TEST_F(LedgerSnapshots, UnresolvableBackupsFolderIsSkippedSilently) {
    const auto outside = folder_ / "outside";
    stdfs::create_directories(outside);
    // The real folder has to go first so that a link leading out of the configuration folder can
    // take its name.
    stdfs::remove(folders_.backups);
    stdfs::create_directory_symlink(outside, folders_.backups);
    zuno::testing::ScopedRecordingSink sink;
    snapshot(1);
    EXPECT_TRUE(stdfs::is_empty(outside));
    EXPECT_TRUE(sync_lines(sink).empty()) << "nothing is logged";

    // Called directly, the writer reports as an error the rejection that the daily decision passes
    // over.
    auto written = write_ledger_snapshot(folders_, {}, 30, ymd(2026, 12, 16));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), "LEDGER_SNAPSHOT_FAILED");
    EXPECT_EQ(written.error().message(), "The backups folder path was rejected");
}

TEST_F(LedgerSnapshots, EachOutcomeHasItsLogLine) {
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void.
    const auto throwing = [](ipc::AppFolders, std::vector<store::LedgerRow>, std::uint32_t,
                             year_month_day) -> std::expected<void, domain::AppError> {
        throw std::runtime_error("the disk caught fire");
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        LedgerSnapshotTask task;
        Level level;
        const char* message;
        const char* error;  // the `error` field, or "" for none
    };
    // The order matters: the last case shuts down the pool, which SetUp does not make anew, so a
    // case placed after it would fail in the pool too. In the second case a folder sits under
    // today's file name; folders do not count as snapshots, so the decision still tries to write
    // and fails there.
    const std::vector<Case> cases = {
        {"rows cannot be read",
         [&] { store_.reader->close(); },
         {},
         Level::Warn,
         "Could not read the ledger for a snapshot",
         "database operation failed (DB_LEDGER_READ_FAILED)"},
        {"the file cannot be written",
         [&] { stdfs::create_directory(folders_.backups / "ledger-2026-12-16.csv"); },
         {},
         Level::Warn,
         "Could not write the ledger snapshot",
         "Could not write the ledger snapshot"},
        {"the task throws", [] {}, throwing, Level::Warn, "The ledger snapshot task failed",
         "the disk caught fire"},
        {"the pool is gone",
         [&] { pool_.shutdown(0s); },
         {},
         Level::Warn,
         "The ledger snapshot task failed",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is closed before its folder is deleted, and SetUp then opens a new one, so a
        // closed reader or a blocking folder from one case does not reach the next.
        TearDown();
        stdfs::remove_all(folders_.config);
        SetUp();
        c.arrange();
        // Installed after `arrange`, so that only the lines of the snapshot call are counted.
        zuno::testing::ScopedRecordingSink sink;
        snapshot(1, c.task);
        const auto records = sync_lines(sink);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level, c.level);
        EXPECT_EQ(records[0].message, c.message);
        ASSERT_FALSE(records[0].fields.empty());
        EXPECT_EQ(records[0].fields[0].name, "error");
        // The text is compared only where the case gives one; the field's name has been checked
        // either way.
        if (*c.error) {
            EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), c.error);
        }
        for (const auto& name : names())
            EXPECT_FALSE(name.starts_with(".zuno-")) << "a temporary file was left: " << name;
    }
}

TEST_F(LedgerSnapshots, PruningKeepsTheFirstAndTheNewest) {
    const auto today = ymd(2026, 6, 1);
    struct Case {
        const char* name;
        std::uint32_t keep;
        int before;                     // snapshots already there, from 2026-01-01
        std::vector<int> deleted_days;  // offsets from 2026-01-01
    };
    // The oldest snapshot is kept on top of the `keep` newest. With 31 files and today's there are
    // 32; the oldest plus the newest 30 make 31, so only offset 1 goes. With keep 1, four files
    // and today's make five, and offsets 1 to 3 go.
    const Case cases[] = {
        {"32 after the write, keep 30: the second-oldest goes", 30, 31, {1}},
        {"31 after the write, keep 30: nothing goes", 30, 30, {}},
        {"five days, keep 1: the oldest and the newest stay", 1, 4, {1, 2, 3}},
        {"keep 0 acts as 1", 0, 4, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        stdfs::remove_all(folders_.backups);
        stdfs::create_directories(folders_.backups);
        make_snapshots(c.before);
        std::vector<std::string> expected;
        for (int i = 0; i < c.before; ++i) {
            if (std::find(c.deleted_days.begin(), c.deleted_days.end(), i) == c.deleted_days.end())
                expected.push_back(ledger_snapshot_file_name(sys_days{ymd(2026, 1, 1)} + days{i}));
        }
        // The made days end by 31 January, before today's 1 June, so appending today's name last
        // keeps the list in the sorted order that names() returns.
        expected.push_back(ledger_snapshot_file_name(today));
        ASSERT_TRUE(write_ledger_snapshot(folders_, {}, c.keep, today)) << c.name;
        EXPECT_EQ(names(), expected) << c.name;
    }
}

TEST_F(LedgerSnapshots, OnlyCanonicalSnapshotNamesCount) {
    const std::vector<std::string> strangers = {
        "ledger-2026-02-30.csv",  // no such day
        "ledger-2026-2-01.csv",   // one-digit month
        "ledger-2026-1-015.csv",  // one-digit month, still 21 characters
        "ledger-2026-01-01.CSV",  // upper-case extension
        "ledger-2026-01-01.csv.bak", "zuno-backup-2026-01-01.json",
    };
    for (const auto& name : strangers)
        testing::write_file(folders_.backups / name, "x");
    // A folder and a link with well-formed names: they must be neither listed nor deleted, though
    // their dates lie between the oldest and the newest snapshot.
    stdfs::create_directory(folders_.backups / "ledger-2026-01-02.csv");
    testing::write_file(folder_ / "elsewhere.csv", "x");
    stdfs::create_symlink(folder_ / "elsewhere.csv", folders_.backups / "ledger-2026-01-03.csv");
    // Written out of date order, so the list has to be sorted to match.
    for (auto day : {ymd(2026, 3, 1), ymd(2025, 12, 31), ymd(2026, 1, 10)})
        testing::write_file(folders_.backups / ledger_snapshot_file_name(day), "x");

    EXPECT_EQ(list_ledger_snapshots(folders_.backups),
              (std::vector<LedgerSnapshotEntry>{{ymd(2025, 12, 31), "ledger-2025-12-31.csv"},
                                                {ymd(2026, 1, 10), "ledger-2026-01-10.csv"},
                                                {ymd(2026, 3, 1), "ledger-2026-03-01.csv"}}));
    // With keep 1, 2025-12-31 and the new 2026-04-01 stay and the two snapshots between them go,
    // which leaves the two counted below.
    ASSERT_TRUE(write_ledger_snapshot(folders_, {}, 1, ymd(2026, 4, 1)));
    for (const auto& name : strangers)
        EXPECT_TRUE(stdfs::exists(folders_.backups / name)) << name << " is never deleted";
    EXPECT_TRUE(stdfs::is_directory(folders_.backups / "ledger-2026-01-02.csv"));
    EXPECT_TRUE(stdfs::is_symlink(folders_.backups / "ledger-2026-01-03.csv"));
    EXPECT_EQ(list_ledger_snapshots(folders_.backups).size(), 2u);
    EXPECT_TRUE(list_ledger_snapshots(folder_ / "absent").empty());
}

TEST_F(LedgerSnapshots, PruningStopsAtAFileRemovedByHand) {
    make_snapshots(5);
    // Keep 30 deletes nothing here; five files and the new one give six entries.
    ASSERT_TRUE(write_ledger_snapshot(folders_, {}, 30, ymd(2026, 2, 1)));
    const auto entries = list_ledger_snapshots(folders_.backups);
    ASSERT_EQ(entries.size(), 6u);
    stdfs::remove(folders_.backups / entries[2].file_name);  // due for deletion, gone first

    // `entries` was taken before the removal, so it still names the lost file. With keep 1,
    // entries 1 to 4 are due, oldest first: 1 is deleted, 2 fails, and 3 and 4 stay.
    auto pruned = prune_ledger_snapshots(folders_, entries, 1);
    ASSERT_FALSE(pruned);
    EXPECT_EQ(pruned.error().code(), "LEDGER_SNAPSHOT_FAILED");
    EXPECT_EQ(pruned.error().severity(), domain::Severity::Warning);
    EXPECT_EQ(pruned.error().message(), "Could not delete an old ledger snapshot");
    EXPECT_NE(pruned.error().source_chain_text().find(entries[2].file_name), std::string::npos)
        << pruned.error().source_chain_text();
    EXPECT_EQ(names(), (std::vector<std::string>{entries[0].file_name, entries[3].file_name,
                                                 entries[4].file_name, entries[5].file_name}))
        << "the one before was deleted, the ones after were not tried, the newest stays";
}

TEST_F(LedgerSnapshots, RemovingAnAppFile) {
    testing::write_file(folders_.config / "note.txt", "x");
    EXPECT_TRUE(remove_app_file(folders_, "note.txt"));
    EXPECT_FALSE(stdfs::exists(folders_.config / "note.txt"));
    const auto absent = remove_app_file(folders_, "note.txt");
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().kind(), fs::FileSafetyErrorKind::Io);
    EXPECT_EQ(absent.error().path(), folders_.config / "note.txt");
    // No library.db exists one level up, so merely trying the path would give Io; BadRelativePath
    // shows that the `..` itself is refused.
    EXPECT_EQ(remove_app_file(folders_, "../library.db").error().kind(),
              fs::FileSafetyErrorKind::BadRelativePath);
}

TEST(LocalDay, ZonesAreLookedUpByName) {
    const auto at = sys_days{ymd(2026, 12, 16)} + 23h;
    auto lisbon = LocalDayClock::in_zone([at] { return at; }, "Europe/Lisbon");
    auto tokyo = LocalDayClock::in_zone([at] { return at; }, "Asia/Tokyo");
    ASSERT_TRUE(lisbon && tokyo);
    // In December Lisbon is on UTC, so it is still 23:00 on the 16th there, while Tokyo is at
    // 08:00 on the 17th.
    EXPECT_EQ(lisbon->today(), ymd(2026, 12, 16));
    EXPECT_EQ(tokyo->today(), ymd(2026, 12, 17));
    EXPECT_FALSE(LocalDayClock::in_zone([at] { return at; }, "Nowhere/Atlantis"));
}

}  // namespace
}  // namespace zuno::core::ledger
