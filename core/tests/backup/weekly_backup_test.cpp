// The automatic backups on a real backups folder with a settable day: the canonical names, the
// due check, the write and the prune, the history setting, a deletion that fails, the restore
// lock, the vanished folder, the task's wait and its log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "backup/backup_rig.hpp"
#include "zuno/core/backup/auto_backups.hpp"
#include "zuno/core/backup/weekly_backup_task.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::backup {
namespace {

namespace stdfs = std::filesystem;
using fixtures::BackupRig;
using fixtures::read_text_file;
using fixtures::write_text_file;
using fixtures::ymd;
using nlohmann::json;

// Exercises the automatic backups on a real folder, with the day fixed at 7 March 2025 unless a
// test moves it. A run looks at the newest canonical name, writes the day's file if one is due and
// then deletes the oldest beyond eight. Tests seed the folder with put, start a run directly or
// through the spawned task, and compare what is on disk with what list_auto_backups counts. The
// clock, the file deletion and the restore lock belong to the service, so tests replace or hold
// them there. The last test asks the get_backup_info command about the same folder.
class WeeklyBackup : public ::testing::Test {
  protected:
    const stdfs::path& backups() const { return rig.folders().backups; }
    // The default text is no valid backup document: listing, due check and prune go by names and
    // dates, so the content does not matter.
    void put(const std::string& name, const std::string& text = "old") {
        write_text_file(backups() / name, text);
    }
    std::vector<std::string> names_in_folder() const {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(backups())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        // Not sorted here, so comparisons with listed also pin the order list_auto_backups gives,
        // oldest first.
        for (const auto& entry : list_auto_backups(backups())) {
            names.push_back(entry.file_name);
        }
        return names;
    }

    BackupRig rig;
};

TEST_F(WeeklyBackup, OnlyCanonicalPlainFilesAreListed) {
    const auto outside = rig.roots.disk() / "outside.json";
    write_text_file(outside, "keep me");
    // Only the first two are canonical. The others fail on padding, letter case, a day that does
    // not exist, an added suffix or another prefix. "+025" is four characters wide, so a length
    // check alone would accept it, and a lenient number parser would read a year from it.
    for (const auto* name :
         {"zuno-data-2025-03-01.json", "zuno-data-1969-12-31.json", "zuno-data-2025-3-01.json",
          "zuno-data-2025-03-1.json", "ZUNO-DATA-2025-03-02.json", "zuno-data-2025-03-03.JSON",
          "zuno-data-2025-02-30.json", "zuno-data-2025-03-04.json.tmp", "zuno-data-+025-03-05.json",
          "zuno-backup-2025-03-06.json", "ledger-2025-03-06.csv"}) {
        put(name);
    }
    stdfs::create_directory(backups() / "zuno-data-2025-03-07.json");
    // The link has a canonical name and points at a real file, so a check that follows links would
    // list it.
    stdfs::create_symlink(outside, backups() / "zuno-data-2025-03-08.json");
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"zuno-data-1969-12-31.json", "zuno-data-2025-03-01.json"}));
    // A missing folder gives an empty list, not an error.
    EXPECT_EQ(list_auto_backups(backups() / "missing").size(), 0u);
    EXPECT_EQ(list_auto_backups(outside).size(), 0u) << "a file where the folder should be";
}

TEST_F(WeeklyBackup, AFolderWithoutAutomaticBackupsGetsOneAndLosesNothing) {
    // Neither name is canonical, so the folder counts as having no automatic backup and one is due
    // at once.
    put("ledger-2025-03-01.csv");
    put("zuno-backup-2025-03-01.json", "saved by hand");
    const auto written = run_weekly_backup(*rig.service);
    ASSERT_TRUE(written) << written.error().display();
    EXPECT_EQ(*written, WeeklyBackupOutcome::Written);
    EXPECT_EQ(names_in_folder(),
              (std::vector<std::string>{"ledger-2025-03-01.csv", "zuno-backup-2025-03-01.json",
                                        "zuno-data-2025-03-07.json"}));
    const auto doc = json::parse(read_text_file(backups() / "zuno-data-2025-03-07.json"));
    EXPECT_EQ(doc["format"], "zuno-data");
    EXPECT_EQ(read_text_file(backups() / "zuno-backup-2025-03-01.json"), "saved by hand");
}

TEST_F(WeeklyBackup, ABackupIsDueSevenCalendarDaysAfterTheNewest) {
    struct Case {
        const char* why;
        std::chrono::year_month_day newest;
        bool due;
    };
    // Measured against 7 March 2025: 1 March plus seven days is 8 March, so not yet; 28 February
    // plus seven is 7 March, so due. With 20 March as the newest, nothing is due until 27 March.
    const Case cases[] = {
        {"six days old", ymd(2025, 3, 1), false},
        {"seven days old", ymd(2025, 2, 28), true},
        {"a future date counts as the newest", ymd(2025, 3, 20), false},
    };
    for (const auto& c : cases) {
        // Emptied for each row, or a file from an earlier row could be the newest.
        stdfs::remove_all(backups());
        stdfs::create_directories(backups());
        // This one alone would make a backup due, so the rows that are not due show that the
        // newest date decides.
        put("zuno-data-2024-01-01.json");
        put(auto_backup_file_name(c.newest));
        // Asked before the run, because a run that writes leaves a file of the same day and the
        // answer would turn to false.
        EXPECT_EQ(auto_backup_due(rig.folders(), ymd(2025, 3, 7)), c.due) << c.why;
        const auto outcome = run_weekly_backup(*rig.service);
        ASSERT_TRUE(outcome) << c.why;
        EXPECT_EQ(*outcome == WeeklyBackupOutcome::Written, c.due) << c.why;
        EXPECT_EQ(stdfs::exists(backups() / "zuno-data-2025-03-07.json"), c.due) << c.why;
    }
}

TEST_F(WeeklyBackup, ThePruneLeavesTheEightNewestAndNeverTouchesOtherNames) {
    const auto outside = rig.roots.disk() / "outside.json";
    write_text_file(outside, "keep me");
    // Nine old backups, a future one and names that only look like backups.
    for (unsigned day = 1; day <= 9; ++day) {
        put(auto_backup_file_name(ymd(2025, 1, day)));
    }
    put("zuno-data-2025-12-31.json", "newest before the run");
    const std::vector<std::string> lookalikes{
        "zuno-data-2025-1-01.json", "Zuno-data-2024-01-01.json", "zuno-data-2024-01-01.JSON",
        "zuno-data-2024-02-30.json"};
    for (const auto& name : lookalikes) {
        put(name);
    }
    // The folder and the link carry older dates than any real backup, so if they counted they
    // would be the first to be deleted.
    stdfs::create_directory(backups() / "zuno-data-2000-01-01.json");
    stdfs::create_symlink(outside, backups() / "zuno-data-2000-01-02.json");

    rig.stand_on(ymd(2026, 1, 7));
    // The day is seven days after 2025-12-31, so a backup is just due.
    const auto outcome = run_weekly_backup(*rig.service);
    ASSERT_TRUE(outcome) << outcome.error().display();
    // Nine January files, the December one and the new one make eleven. Keeping eight removes the
    // three oldest, 1 to 3 January 2025.
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"zuno-data-2025-01-04.json", "zuno-data-2025-01-05.json",
                                        "zuno-data-2025-01-06.json", "zuno-data-2025-01-07.json",
                                        "zuno-data-2025-01-08.json", "zuno-data-2025-01-09.json",
                                        "zuno-data-2025-12-31.json", "zuno-data-2026-01-07.json"}));
    for (const auto& name : lookalikes) {
        EXPECT_TRUE(stdfs::exists(backups() / name)) << name;
    }
    EXPECT_TRUE(stdfs::is_directory(backups() / "zuno-data-2000-01-01.json"));
    EXPECT_TRUE(stdfs::is_symlink(backups() / "zuno-data-2000-01-02.json"));
    EXPECT_EQ(read_text_file(outside), "keep me");
}

TEST_F(WeeklyBackup, TheHistoryFollowsTheLibrarySetting) {
    const auto track = rig.library.add(zuno::testing::TrackSpec("Played"));
    rig.library.play(track, 100);
    for (const bool on : {true, false}) {
        // Both rounds run on the same day. With the first file still there the second run would
        // not be due, and the test would read the first round's document again.
        stdfs::remove_all(backups());
        auto settings = *rig.state->settings->snapshot();
        settings.library.auto_backup_history = on;
        rig.state->settings->replace(std::move(settings));
        ASSERT_TRUE(run_weekly_backup(*rig.service));
        const auto doc = json::parse(read_text_file(backups() / "zuno-data-2025-03-07.json"));
        EXPECT_EQ(doc["history"].size(), on ? 1u : 0u) << on;
        // The track has a play but no like, so without the history nothing refers to it and it is
        // left out as well.
        EXPECT_EQ(doc["tracks"].size(), on ? 1u : 0u) << on;
    }
}

TEST_F(WeeklyBackup, AVanishedBackupsFolderIsMadeAgain) {
    stdfs::remove_all(backups());
    const auto outcome = run_weekly_backup(*rig.service);
    ASSERT_TRUE(outcome) << outcome.error().display();
    EXPECT_EQ(*outcome, WeeklyBackupOutcome::Written);
    EXPECT_TRUE(stdfs::is_regular_file(backups() / "zuno-data-2025-03-07.json"));
}

TEST_F(WeeklyBackup, WriteAndDeleteFailuresAreSnapshotFailures) {
    // Eight old files and the new one make nine, one over the limit, so the run has to try a
    // deletion.
    for (unsigned day = 1; day <= 8; ++day) {
        put(auto_backup_file_name(ymd(2025, 1, day)));
    }
    // Takes the place of the real deletion and fails with an I/O error each time, without touching
    // the disk.
    rig.service->remove_file = [](const ipc::AppFolders&, std::string_view relative) {
        return fs::FsResult<void>(std::unexpected(fs::FileSafetyError::io(
            std::filesystem::path(relative), std::make_error_code(std::errc::io_error))));
    };
    const auto failed = run_weekly_backup(*rig.service);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "BACKUP_SNAPSHOT_FAILED");
    EXPECT_EQ(failed.error().severity(), domain::Severity::Warning);
    EXPECT_EQ(failed.error().display(), "Could not delete an old automatic backup");
    // The new file is written before anything is deleted, so a failed deletion leaves one file too
    // many, never one too few.
    EXPECT_TRUE(stdfs::exists(backups() / "zuno-data-2025-03-07.json")) << "the new file stays";
    EXPECT_EQ(listed().size(), 9u);

    // A non-empty folder in the new file's place cannot be replaced: the write fails.
    rig.stand_on(ymd(2025, 4, 1));
    // On 1 April the newest backup is 25 days old, so the run is due and gets as far as the write.
    // A folder is not listed as a backup, so the count below stays at nine.
    stdfs::create_directories(backups() / "zuno-data-2025-04-01.json" / "inside");
    const auto unwritten = run_weekly_backup(*rig.service);
    ASSERT_FALSE(unwritten);
    // remove_file still fails here, so this message shows that the run stopped at the write and
    // did not go on to delete.
    EXPECT_EQ(unwritten.error().display(), "Could not write the automatic backup");
    EXPECT_EQ(listed().size(), 9u) << "nothing is deleted";

    // A backups path that leaves the configuration folder is refused.
    const auto elsewhere = rig.roots.folder("elsewhere");
    stdfs::remove_all(backups());
    stdfs::create_directory_symlink(elsewhere, backups());
    // Called directly, because the due check answers false for such a folder, as the last line
    // shows, and a run would not reach this refusal.
    const auto refused =
        trim_auto_backups(rig.folders(), "{}", ymd(2025, 4, 2), rig.service->remove_file);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "The backups folder path was rejected");
    // Nothing was written through the link.
    EXPECT_TRUE(stdfs::is_empty(elsewhere));
    EXPECT_FALSE(auto_backup_due(rig.folders(), ymd(2025, 4, 2))) << "a refused folder is not due";
}

TEST_F(WeeklyBackup, ARunWaitsForTheRestoreLock) {
    auto held = rig.service->backup_lock.lock();
    // Starts as NotDue, so Written at the end can only come from the run.
    std::expected<WeeklyBackupOutcome, domain::AppError> outcome = WeeklyBackupOutcome::NotDue;
    std::thread run([&] { outcome = run_weekly_backup(*rig.service); });
    // Without this wait, the missing file below could simply mean that the thread had not started
    // yet.
    ASSERT_TRUE(zuno::testing::eventually([&] { return rig.service->backup_lock.waiting() == 1; }));
    EXPECT_FALSE(stdfs::exists(backups() / "zuno-data-2025-03-07.json"));
    // Released before the join, since the run cannot finish while the lock is held. The join also
    // puts the thread's write to outcome before the reads below.
    held.release();
    run.join();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, WeeklyBackupOutcome::Written);
}

TEST_F(WeeklyBackup, TheOutcomeIsLoggedUnderTheBootstrapTarget) {
    zuno::testing::ScopedRecordingSink sink;
    log_weekly_backup_outcome(WeeklyBackupOutcome::NotDue);
    log_weekly_backup_outcome(WeeklyBackupOutcome::Written);
    log_weekly_backup_outcome(std::unexpected(
        attach_error_source(domain::AppError("BACKUP_SNAPSHOT_FAILED", domain::Severity::Warning,
                                             "Could not write the automatic backup"),
                            std::string("disk full"))));
    std::vector<domain::log::Record> lines;
    // Other code may log into the same sink, so only records with this target are counted.
    for (auto& record : sink->records()) {
        if (record.target == "zuno_lib::app::bootstrap") {
            lines.push_back(std::move(record));
        }
    }
    ASSERT_EQ(lines.size(), 2u) << "a backup that was not due is not logged";
    EXPECT_EQ(lines[0].level, domain::log::Level::Info);
    EXPECT_EQ(lines[0].message, "Wrote the weekly data backup");
    EXPECT_EQ(lines[1].level, domain::log::Level::Warn);
    EXPECT_EQ(lines[1].message, "Could not write the weekly data backup");
    // An ASSERT, because the next line reads the first field.
    ASSERT_FALSE(lines[1].fields.empty());
    EXPECT_EQ(lines[1].fields[0].name, "error");
}

TEST_F(WeeklyBackup, TheTaskRunsOnceAfterItsWaitUnlessStopped) {
    zuno::testing::ScopedRecordingSink sink;
    auto& runtime = *rig.roots.syncer().runtime;
    spawn_weekly_backup_task(runtime, rig.service, std::chrono::milliseconds(1));
    // Waits for the log line rather than the file: it is logged from the run's outcome, so the
    // file is complete by then.
    ASSERT_TRUE(zuno::testing::eventually(
        [&] { return sink->has_message("Wrote the weekly data backup"); }));
    EXPECT_TRUE(stdfs::exists(backups() / "zuno-data-2025-03-07.json"));

    // A stopped wait lets the service go without a run.
    auto stopped = make_backup_service(
        {rig.state->store, rig.state->settings, rig.state->folders, &runtime.blocking()});
    stopped->clock = rig.service->clock;
    // A run would make the folder again, so its absence at the end proves that none took place.
    stdfs::remove_all(backups());
    // An hour is far longer than the test lasts, so only the cancel can end this wait.
    spawn_weekly_backup_task(runtime, stopped, std::chrono::hours(1));
    // The waiting task owns a share of the service; the count falling back to 1 shows that the
    // task has let it go.
    EXPECT_GT(stopped.use_count(), 1);
    stopped->weekly_stop.cancel();
    ASSERT_TRUE(zuno::testing::eventually([&] { return stopped.use_count() == 1; }));
    EXPECT_FALSE(stdfs::exists(backups()));
}

// ---------------------------------------------------------------- get_backup_info

TEST(GetBackupInfo, CountsTheCanonicalBackupsAndGivesTheNewestDayAtMidnightUtc) {
    struct Case {
        const char* why;
        std::vector<std::string> files;
        bool folder_is_a_file = false;
        bool folder_missing = false;
        // Ordered, because the reply is compared as text and the order of its keys matters.
        nlohmann::ordered_json expected;
    };
    std::vector<std::string> ten;
    for (unsigned day = 1; day <= 10; ++day) {
        // Gives 21 to 30 April 2024, two more than the eight a prune keeps: the reported count is
        // not capped at keep. The newest, 30 April at midnight UTC, is 1714435200000 ms.
        ten.push_back(auto_backup_file_name(ymd(2024, 4, 20 + day)));
    }
    // With no backup to date, lastAutoAtMs is null rather than 0, which would mean 1 January 1970.
    // Dates before that give negative values, as the 1969 row shows.
    const nlohmann::ordered_json empty{
        {"autoCount", 0}, {"lastAutoAtMs", nullptr}, {"keep", 8}, {"everyDays", 7}};
    const std::vector<Case> cases{
        {"an empty folder", {}, false, false, empty},
        {"a missing folder", {}, false, true, empty},
        {"a file where the folder should be", {}, true, false, empty},
        {"only other names",
         {"ledger-2024-05-01.csv", "zuno-backup-2024-05-01.json", "zuno-data-2024-5-01.json"},
         false,
         false,
         empty},
        {"ten canonical backups, the keep count aside", ten, false, false,
         nlohmann::ordered_json{
             {"autoCount", 10}, {"lastAutoAtMs", 1714435200000}, {"keep", 8}, {"everyDays", 7}}},
        {"a day before 1970",
         {"zuno-data-1969-12-31.json"},
         false,
         false,
         nlohmann::ordered_json{
             {"autoCount", 1}, {"lastAutoAtMs", -86400000}, {"keep", 8}, {"everyDays", 7}}},
    };
    for (const auto& c : cases) {
        // A new rig for each row, so no files carry over.
        BackupRig rig;
        const auto& folder = rig.folders().backups;
        for (const auto& name : c.files) {
            write_text_file(folder / name, "x");
        }
        // The rig has already created the folder, so it must go before a plain file can take its
        // path.
        if (c.folder_missing || c.folder_is_a_file) {
            stdfs::remove_all(folder);
        }
        if (c.folder_is_a_file) {
            write_text_file(folder, "not a folder");
        }
        const auto outcome = rig.call("get_backup_info");
        ASSERT_TRUE(outcome.resolved()) << c.why << ": " << outcome.json;
        EXPECT_EQ(outcome.json, c.expected.dump()) << c.why;
    }
}

}  // namespace
}  // namespace zuno::core::backup
