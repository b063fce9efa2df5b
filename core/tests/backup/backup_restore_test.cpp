// backup_restore through the headless host over a real library.db: the token and the pending
// slot, the argument errors, the events, the settings steps run once after a restore that applied
// a group, and a failing store transaction that leaves everything as it was and can be retried.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "backup/backup_restore_rig.hpp"
#include "zuno/core/backup/auto_backups.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/librarysync/apply_library_settings.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::backup {
namespace {

using fixtures::all_chosen;
using fixtures::AppliedSteps;
using fixtures::BackupRestoreRig;
using fixtures::choice_of;
using fixtures::none_chosen;
using nlohmann::json;
using store::backup::BackupDoc;
using store::backup::LikeKind;

// The events are compared as a list, so the order matters as well as the names.
const std::vector<std::string> kFourScopes = {"favorites", "ratings", "playlists", "labels"};

// Tests set the counts they expect and compare the whole object, so an unexpected count in any
// other section fails too.
json zero_restore_report() {
    json report = json::object();
    for (const char* key :
         {"likesAdded", "ratingsAdded", "overridesAdded", "labelsCreated", "labelAssignmentsAdded",
          "foldersCreated", "playlistsCreated", "playlistsMerged", "playlistItemsAdded",
          "historyAdded", "settingsGroupsApplied", "themesAdded", "skippedUnmatched",
          "skippedOther"})
        report[key] = 0;
    return report;
}

// One track liked, rated and played, one playlist, one label.
BackupDoc restorable_doc() {
    // Likes, ratings, labels, playlist items and history name their track by its index in
    // doc.tracks, here 0. The track carries a path but empty texts, so the path is what it can be
    // matched by. Tests that expect rows to be added put a song into the library first.
    BackupDoc doc;
    doc.created_at_ms = 1;
    doc.tracks.push_back({std::nullopt, "/m/t1.flac", "", "", "", 0});
    doc.likes = {{LikeKind::Track, 0, std::nullopt, std::nullopt, 5}};
    doc.ratings = {{0, 7, 5}};
    doc.labels = {{"Mood", "teal", 0, {0}, {}}};
    store::backup::PlaylistEntry playlist;
    playlist.name = "Mix";
    playlist.items = {{0, 5}};
    doc.playlists = {playlist};
    doc.history = {{0, 100, 1000, true, false, true, std::nullopt}};
    return doc;
}

// The lyrics group of the settings in force, with one value changed.
json changed_lyrics_group(BackupRestoreRig& rig) {
    // Starting from the settings in force keeps the rest of the group unchanged, so the flipped
    // value is the sole difference. Calling this again after a restore would flip the value back,
    // so a test that wants the same group twice must reuse its document.
    auto group = json::parse(
        *settings_group_to_json(*rig.state->settings->snapshot(), domain::SettingsGroup::Lyrics));
    for (auto& [key, value] : group.items()) {
        if (value.is_boolean()) {
            value = !value.get<bool>();
            // One flipped value is enough for the group to count as changed.
            break;
        }
    }
    return group;
}

TEST(BackupRestoreToken, AWrongTokenLeavesTheBackupPendingAndTheRightOneIsUsedOnce) {
    BackupRestoreRig rig;
    rig.library.add({"Song", "Ann", "First"});
    const auto token = rig.open_doc(restorable_doc());
    // Only one backup has been opened, so the next number belongs to none.
    const auto wrong = rig.restore(token + 1, all_chosen());
    ASSERT_FALSE(wrong.resolved()) << wrong.json;
    EXPECT_EQ(wrong.value()["code"], "BACKUP_NOTHING_PENDING");
    EXPECT_EQ(wrong.value()["message"], "No backup is waiting with that token");
    EXPECT_EQ(wrong.value()["severity"], "warning");
    // The refusal must not empty the pending slot, since the right token is tried next.
    EXPECT_EQ(rig.pending_token(), token);
    EXPECT_EQ(rig.roots.sql().one("SELECT COUNT(*) FROM favorites"), "0");

    const auto right = rig.restore(token, all_chosen());
    ASSERT_TRUE(right.resolved()) << right.json;
    EXPECT_EQ(right.value()["likesAdded"], 1);
    EXPECT_EQ(right.value()["historyAdded"], 1);
    // A successful restore empties the slot, which is why the same token is refused below.
    EXPECT_FALSE(rig.pending_token().has_value());

    const auto twice = rig.restore(token, all_chosen());
    EXPECT_EQ(rig.code_of(twice), "BACKUP_NOTHING_PENDING");
}

TEST(BackupRestoreCommand, AllFlagsOffAnswersFourteenZerosAndSendsTheFourScopes) {
    // The steps hold a pointer to this object, so it is declared before the rig and outlives it.
    AppliedSteps applied;
    BackupRestoreRig rig({[&](const ipc::AppState&) { return applied.steps({"a", "b"}); }});
    rig.library.add({"Song", "Ann", "First"});
    auto doc = restorable_doc();
    // The document carries a real settings change, so the untouched settings and the steps that
    // did not run are due to the flag being off.
    doc.settings["lyrics"] = changed_lyrics_group(rig);
    const auto settings_before = rig.settings_rows();
    const auto outcome = rig.restore(rig.open_doc(doc), none_chosen());
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.value(), zero_restore_report());
    // Comparing parsed objects ignores the order of members, so the start of the raw text is
    // checked as well.
    EXPECT_TRUE(outcome.json.starts_with(R"({"likesAdded":0,"ratingsAdded":0,)")) << outcome.json;
    // The events are sent even though no row was added.
    EXPECT_EQ(rig.collection_scopes(), kFourScopes);
    EXPECT_TRUE(applied.ran().empty());
    EXPECT_FALSE(rig.pending_token().has_value());
    EXPECT_EQ(rig.settings_rows(), settings_before);
    EXPECT_EQ(rig.roots.sql().one("SELECT COUNT(*) FROM favorites"), "0");
}

TEST(BackupRestoreCommand, OnlyHistoryAddsTheEventsAndStillSendsTheFourScopes) {
    BackupRestoreRig rig;
    rig.library.add({"Song", "Ann", "First"});
    const auto outcome =
        rig.restore(rig.open_doc(restorable_doc()),
                    choice_of(false, false, false, false, false, true, false, false));
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // One count differs from zero, which also proves that the like, rating, label and playlist in
    // the document were left out.
    auto expected = zero_restore_report();
    expected["historyAdded"] = 1;
    EXPECT_EQ(outcome.value(), expected);
    EXPECT_EQ(rig.collection_scopes(), kFourScopes);
    EXPECT_EQ(rig.roots.sql().one("SELECT COUNT(*) FROM favorites"), "0");
}

TEST(BackupRestoreCommand, ArgumentErrorsAreRefusedBeforeTheRestoreAndKeepTheBackupPending) {
    BackupRestoreRig rig;
    rig.library.add({"Song", "Ann", "First"});
    const auto token = rig.open_doc(restorable_doc());
    // A missing flag must be refused, not read as false, and a number must not be read as true.
    auto without_themes = all_chosen();
    without_themes.erase("themes");
    auto number_for_likes = all_chosen();
    number_for_likes["likes"] = 1;
    // The token has to be a whole number that fits 32 unsigned bits: 4294967296 is one above the
    // largest, 4294967295. The last entry is the array form with seven flags, one short of the
    // eight it needs.
    const std::vector<std::pair<json, json>> refused = {
        {-1, all_chosen()},        {4'294'967'296LL, all_chosen()},
        {5.5, all_chosen()},       {"1", all_chosen()},
        {nullptr, all_chosen()},   {token, without_themes},
        {token, number_for_likes}, {token, json::array({true, true, true, true, true, true, true})},
    };
    for (const auto& [bad_token, bad_choice] : refused) {
        SCOPED_TRACE(bad_token.dump() + " " + bad_choice.dump());
        const auto outcome = rig.restore(bad_token, bad_choice);
        // A refused call must still be answered; a call left without a reply would be a different
        // failure from a rejection.
        ASSERT_TRUE(outcome.answered);
        EXPECT_FALSE(outcome.resolved());
        // Checked after each refusal, because every later entry and the valid restore below rely
        // on the same backup still waiting.
        EXPECT_EQ(rig.pending_token(), token);
    }
    EXPECT_EQ(rig.roots.sql().one("SELECT COUNT(*) FROM favorites"), "0");
    EXPECT_TRUE(rig.collection_scopes().empty());

    // The array form of eight, and an extra member, are read.
    const auto as_array =
        rig.restore(token, json::array({true, false, false, false, false, false, false, false}));
    ASSERT_TRUE(as_array.resolved()) << as_array.json;
    EXPECT_EQ(as_array.value()["likesAdded"], 1);
    auto extra = all_chosen();
    extra["lyrics"] = true;
    // The restore before this one used up its token, so the document is opened again.
    const auto with_extra = rig.restore(rig.open_doc(restorable_doc()), extra);
    ASSERT_TRUE(with_extra.resolved()) << with_extra.json;
}

TEST(BackupRestoreSettings, OneAppliedGroupRunsEveryStepOnceInOrderAndNoneAppliedRunsNone) {
    AppliedSteps applied;
    BackupRestoreRig rig({[&](const ipc::AppState&) {
        return applied.steps({"engine", "library", "window", "log_level"});
    }});
    // The changed group is computed once and kept in doc, so the second restore brings values that
    // are already in force.
    auto doc = restorable_doc();
    doc.settings["lyrics"] = changed_lyrics_group(rig);
    const auto outcome = rig.restore(rig.open_doc(doc), all_chosen());
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.value()["settingsGroupsApplied"], 1);
    EXPECT_EQ(applied.ran(),
              (std::vector<std::string>{"engine", "library", "window", "log_level"}));
    EXPECT_EQ(rig.collection_scopes(), kFourScopes);

    // The same group again changes nothing: no group applied, no step run.
    const auto again = rig.restore(rig.open_doc(doc), all_chosen());
    ASSERT_TRUE(again.resolved()) << again.json;
    EXPECT_EQ(again.value()["settingsGroupsApplied"], 0);
    // The list keeps growing across restores, so a second run of the steps would make it eight.
    EXPECT_EQ(applied.ran().size(), 4u);
}

TEST(BackupRestoreSettings, TheCoverCacheIsTrimmedOnlyWhenTheRestoreChangedItsLimit) {
    // Declared before the rig because the step built below counts into it by reference.
    std::atomic<int> trims{0};
    BackupRestoreRig rig({[&](const ipc::AppState& state) {
        SettingsApplyParts parts;
        // The trim is replaced by a counter, so the test sees whether one was started without any
        // cover being removed.
        parts.start_cover_trim = [&](const librarysync::LibrarySyncer&) { ++trims; };
        return program_settings_appliers(state, parts);
    }});
    // The running limit as the start-up leaves it: the settings in force.
    librarysync::apply_cover_cache_limit(rig.roots.syncer(),
                                         rig.state->settings->snapshot()->library,
                                         [](const librarysync::LibrarySyncer&) {});
    // An applied lyrics group runs the settings steps too, so the cover cache step has to notice
    // for itself that its limit is the same.
    auto lyrics_only = restorable_doc();
    lyrics_only.settings["lyrics"] = changed_lyrics_group(rig);
    ASSERT_TRUE(rig.restore(rig.open_doc(lyrics_only), all_chosen()).resolved());
    EXPECT_EQ(trims.load(), 0) << "coverCacheMb unchanged";

    auto library = json::parse(
        *settings_group_to_json(*rig.state->settings->snapshot(), domain::SettingsGroup::Library));
    // The new limit is set relative to the current one, so it differs whatever the default is.
    library["coverCacheMb"] = library["coverCacheMb"].get<std::int64_t>() + 100;
    auto cover_change = restorable_doc();
    cover_change.settings["library"] = library;
    const auto outcome = rig.restore(rig.open_doc(cover_change), all_chosen());
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.value()["settingsGroupsApplied"], 1);
    EXPECT_EQ(trims.load(), 1) << "coverCacheMb changed";
}

TEST(BackupRestoreSettings, ThemesOffLeavesTheThemesFolderAloneThoughTheBackupHasThemes) {
    BackupRestoreRig rig;
    auto doc = restorable_doc();
    // The second entry is a plain string. With themes off, neither entry may add a file or make
    // the restore fail.
    doc.themes = {json{{"id", "mine"}}, json("not a theme")};
    const auto before = rig.theme_files();
    const auto outcome =
        rig.restore(rig.open_doc(doc), choice_of(true, true, true, true, true, true, true, false));
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.value()["themesAdded"], 0);
    EXPECT_EQ(rig.theme_files(), before);
}

// A failure forced into the store transaction, and how to take it away again.
struct ForcedFailure {
    // The reason is shown in the trace of a failed check; the code is the one the command must
    // answer with.
    const char* why;
    const char* code;
    std::function<void(zuno::testing::SqlFile&)> make;
    std::function<void(zuno::testing::SqlFile&)> remove;
};

TEST(BackupRestoreAllOrNothing, AFailedTransactionChangesNothingAndTheSameTokenWorksAfterwards) {
    // The cases break the restore at different moments: while matching, at a late insert, and at
    // the commit when every insert has gone through. Each has to roll back the whole transaction.
    const std::vector<ForcedFailure> failures = {
        {"a write in the history section, after every other section was written",
         "DB_BACKUP_WRITE_FAILED",
         [](auto& sql) { zuno::testing::fail_writes(sql, "play_events", "INSERT"); },
         [](auto& sql) { zuno::testing::stop_failing_writes(sql, "play_events", "INSERT"); }},
        {"a read in the matching", "DB_BACKUP_READ_FAILED",
         [](auto& sql) { zuno::testing::fail_reads(sql, "albums", "title"); },
         [](auto& sql) {
             // The forced read failure has put a view in place of the table, so the view must go
             // before the table can take its name back.
             sql.exec("DROP VIEW albums");
             sql.exec("ALTER TABLE albums_hidden RENAME TO albums");
         }},
        {"the commit, refused by a deferred foreign key", "DB_BACKUP_WRITE_FAILED",
         [](auto& sql) {
             // A deferred foreign key is checked at the commit, not at the insert. The row with
             // track -1 is accepted while the restore runs and then makes the commit fail.
             sql.exec(
                 "CREATE TABLE commit_guard (track_id INTEGER REFERENCES tracks (id)"
                 " DEFERRABLE INITIALLY DEFERRED)");
             sql.exec(
                 "CREATE TRIGGER commit_guard_fill AFTER INSERT ON play_events BEGIN"
                 " INSERT INTO commit_guard VALUES (-1); END");
         },
         [](auto& sql) {
             // The trigger goes before its table; left behind alone, it would make every insert
             // into play_events fail.
             sql.exec("DROP TRIGGER commit_guard_fill");
             sql.exec("DROP TABLE commit_guard");
         }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.why);
        // Each failure gets a fresh rig, so rows and settings from the previous retry cannot hide
        // a change.
        BackupRestoreRig rig;
        rig.library.add({"Song", "Ann", "First"});
        auto doc = restorable_doc();
        // The playlist refers to the folder by the id given inside the document, so both must say
        // 1.
        doc.folders = {{1, "Box", std::nullopt, false}};
        doc.playlists[0].folder = 1;
        doc.settings["lyrics"] = changed_lyrics_group(rig);
        auto theme = json::parse(R"({"id":"mine"})");
        doc.themes = {theme};
        const auto token = rig.open_doc(doc);
        // The backup is opened first so that the failure hits the restore alone. The rows are
        // recorded afterwards because the failure may add a table of its own, which would
        // otherwise look like a change.
        failure.make(rig.roots.sql());
        const auto rows_before = rig.all_rows();
        const auto settings_before = rig.settings_rows();
        const auto themes_before = rig.theme_files();
        // Events from the setup are dropped, so any event seen below comes from the failed
        // restore.
        rig.host.clear_events();

        const auto failed = rig.restore(token, all_chosen());
        ASSERT_FALSE(failed.resolved()) << failed.json;
        EXPECT_EQ(failed.value()["code"], failure.code);
        EXPECT_EQ(failed.value()["severity"], "high");
        EXPECT_EQ(failed.value()["message"],
                  std::string("database operation failed (") + failure.code + ")");
        EXPECT_EQ(rig.all_rows(), rows_before);
        EXPECT_EQ(rig.settings_rows(), settings_before);
        EXPECT_EQ(rig.theme_files(), themes_before);
        EXPECT_TRUE(rig.host.events().empty());
        EXPECT_EQ(rig.pending_token(), token);

        failure.remove(rig.roots.sql());
        const auto retried = rig.restore(token, all_chosen());
        ASSERT_TRUE(retried.resolved()) << retried.json;
        EXPECT_EQ(retried.value()["likesAdded"], 1);
        EXPECT_EQ(retried.value()["historyAdded"], 1);
        EXPECT_EQ(retried.value()["foldersCreated"], 1);
        // A count of one also shows that the failed attempt left the settings in force alone: had
        // it applied the group, the retry would find nothing to change.
        EXPECT_EQ(retried.value()["settingsGroupsApplied"], 1);
        EXPECT_FALSE(rig.pending_token().has_value());
    }
}

TEST(BackupRestoreLock, TheWeeklyBackupWaitsWhileARestoreHoldsTheLock) {
    BackupRestoreRig rig;
    rig.library.add({"Song", "Ann", "First"});
    const auto token = rig.open_doc(restorable_doc());
    // Holding the lock makes both callers queue, so their order is decided by the test and not by
    // thread timing.
    auto held = rig.service->backup_lock.lock();  // an earlier holder: the restore queues
    // The reply callback shares ownership of the flags, so they stay valid even if a failed check
    // ends the test before the reply arrives.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto resolved = std::make_shared<std::atomic<bool>>(false);
    // The command is invoked directly because rig.restore returns the outcome and would have to
    // wait for a reply that cannot come while the lock is held. The callback sets resolved before
    // answered, so whoever sees answered can read the result.
    rig.host.router().invoke({"backup_restore",
                              json{{"token", token}, {"choice", all_chosen()}},
                              {},
                              [answered, resolved](ipc::ReplyKind kind, std::string) {
                                  *resolved = kind == ipc::ReplyKind::Resolve;
                                  *answered = true;
                              }});
    // The restore must be in the queue before the weekly backup starts, or the two could line up
    // the other way round.
    ASSERT_TRUE(zuno::testing::eventually([&] { return rig.service->backup_lock.waiting() == 1; }));
    // It starts as true, so the last check passes only if the thread stored false.
    std::atomic<bool> pending_when_weekly_ran{true};
    // The weekly backup blocks on the lock, so it needs its own thread while this one goes on to
    // release the lock and run the main loop.
    std::thread weekly([&] {
        (void)run_weekly_backup(*rig.service);
        pending_when_weekly_ran = rig.pending_token().has_value();
    });
    ASSERT_TRUE(zuno::testing::eventually([&] { return rig.service->backup_lock.waiting() == 2; }));
    held.release();
    // The main thread's work is run here until the reply arrives, for at most 30 seconds.
    ASSERT_TRUE(rig.host.main_thread().run_until([&] { return answered->load(); },
                                                 std::chrono::seconds(30)));
    weekly.join();
    const std::atomic<bool>& restored = *resolved;
    EXPECT_TRUE(restored.load());
    // A finished restore empties the pending slot, so an empty slot seen after the weekly backup
    // shows that the restore had its turn first.
    EXPECT_FALSE(pending_when_weekly_ran.load()) << "the weekly backup ran after the restore";
}

}  // namespace
}  // namespace zuno::core::backup
