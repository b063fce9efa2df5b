// roots_list, root_add and root_remove through the headless host with the scripted folder
// picker, a real library.db and real folders.
#include <gtest/gtest.h>

#include "library/root_commands_rig.hpp"
#include "zuno/core/library/start_library_roots.hpp"
#include "zuno/core/settings/library_path.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::library {
namespace {

using dialogs::DialogStep;
using nlohmann::json;
using testing::holds_within;
using testing::RootCommandsRig;

// Takes the three root commands from the call to its effects: the JSON answer, the rows in
// library.db, the running services and the library:changed events. A picker step has to be pushed
// before the root_add that uses it, and each root_add opens a picker of its own. Where a test only
// needs a root to exist, it writes the row directly and skips the picker. Scans run apart from the
// calls, so tests wait for them instead of checking once.
std::size_t scans_completed(testing::RecordingEventSink& events) {
    std::size_t n = 0;
    for (const auto& event : events.events()) {
        n += std::holds_alternative<ipc::events::DomainScanComplete>(event) ? 1 : 0;
    }
    return n;
}

// Writes the row without a scan, so no file stands behind it. With missing set, missing_since
// becomes 5 and the track drops out of its root's trackCount.
void add_track(RootCommandsRig& rig, std::int64_t root_id, const std::string& name,
               bool missing = false) {
    rig.roots.sql().exec(
        "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at, "
        "missing_since) VALUES (" +
        std::to_string(root_id) + ", '/m/" + name + "', '" + name + "', 'T', 1, 1, " +
        (missing ? "5" : "NULL") + ")");
}

class RootsList : public ::testing::Test {
  protected:
    RootCommandsRig rig;
};

TEST_F(RootsList, AnEmptyLibraryIsAnEmptyArray) {
    const auto outcome = rig.call("roots_list");
    ASSERT_TRUE(outcome.resolved());
    EXPECT_EQ(outcome.json, "[]");
}

TEST_F(RootsList, EveryRootNotRemovedInIdOrderWithItsSortedExcludes) {
    auto& roots = rig.roots;
    const auto on = roots.add_root_row(roots.folder("On"));
    const auto off = roots.add_root_row(roots.folder("Off"), false);
    // Placed between Off and Away, so leaving it out must move Away up to index 2 without
    // disturbing the id order.
    roots.add_root_row(roots.folder("Gone"), false, "removed");
    const auto away = roots.add_root_row(roots.folder("Away"), true, "offline");
    roots.add_exclude(on, "b");
    roots.add_exclude(on, "a/c");
    add_track(rig, on, "one");
    add_track(rig, on, "two", true);
    // Only Away gets a scan time, so the list shows both cases: null for On and 77 here.
    roots.sql().exec("UPDATE library_roots SET last_scan_at = 77 WHERE id = " +
                     std::to_string(away));

    const auto outcome = rig.call("roots_list");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    const auto listed = outcome.value();
    // Stops the test on a wrong size, because the lines below index into the array.
    ASSERT_EQ(listed.size(), 3u) << "the removed root is left out";
    // Compared as JSON values, so the order of the keys is free, but the order inside excludes
    // counts: b was inserted before a/c.
    EXPECT_EQ(listed[0], (json{{"id", on},
                               {"path", (roots.disk() / "On").string()},
                               {"enabled", true},
                               {"status", "ok"},
                               {"addedAtMs", 1000},
                               {"lastScanAtMs", nullptr},
                               {"trackCount", 1},
                               {"excludes", {"a/c", "b"}}}))
        << "never scanned: null; excludes sorted; a missing track not counted";
    EXPECT_EQ(listed[1]["id"], off);
    EXPECT_EQ(listed[1]["enabled"], false);
    EXPECT_EQ(listed[2]["id"], away);
    EXPECT_EQ(listed[2]["status"], "offline");
    EXPECT_EQ(listed[2]["lastScanAtMs"], 77);
}

TEST_F(RootsList, ExcludesThatCannotBeReadForTheThirdOfFiveRootsFailTheWholeCall) {
    auto& roots = rig.roots;
    std::vector<std::int64_t> ids;
    for (const auto* name : {"A", "B", "C", "D", "E"}) {
        ids.push_back(roots.add_root_row(roots.folder(name)));
        roots.add_exclude(ids.back(), "x");
    }
    // The third root's excludes read through a column that fails when it is read.
    roots.sql().exec("ALTER TABLE library_excludes RENAME TO library_excludes_hidden");
    // The view takes over the table's name and columns. SQLite evaluates a CASE branch only when
    // it is chosen, so json('{'), which raises a malformed JSON error, runs for the third root
    // alone while the other four still read their x.
    roots.sql().exec("CREATE VIEW library_excludes AS SELECT id, root_id, CASE WHEN root_id = " +
                     std::to_string(ids[2]) +
                     " THEN json('{') ELSE rel_path END AS rel_path FROM library_excludes_hidden");
    const auto outcome = rig.call("roots_list");
    // The whole answer is the error; the four roots that could be read are not returned as a
    // shorter list.
    EXPECT_EQ(rig.code_of(outcome), "DB_LIST_ROOTS_FAILED");
    EXPECT_EQ(outcome.value()["severity"], "high");
    EXPECT_EQ(outcome.value()["message"], "database operation failed (DB_LIST_ROOTS_FAILED)");
}

class RootAdd : public ::testing::Test {
  protected:
    RootCommandsRig rig;
};

TEST_F(RootAdd, ACancelledOrLostPickerAnswersNullAndChangesNothing) {
    // Two ways of getting no folder: the user closes the picker, or its answer never arrives. The
    // caller can't tell them apart, as both give null.
    rig.pickers->push(DialogStep::cancel());
    rig.pickers->push(DialogStep::drop());
    for (const char* reason : {"cancelled", "the answer was dropped"}) {
        const auto outcome = rig.call("root_add");
        ASSERT_TRUE(outcome.resolved()) << reason;
        EXPECT_EQ(outcome.json, "null") << reason;
    }
    EXPECT_EQ(rig.roots.root_count(), 0);
    EXPECT_EQ(rig.library_changes(), 0u);
}

TEST_F(RootAdd, OtherCallsAreAnsweredWhilePickersAreOpen) {
    // More pickers open than the host has async workers (two).
    for (int i = 0; i < 3; ++i) {
        rig.pickers->push(DialogStep::hold());
    }
    std::vector<std::shared_ptr<std::atomic<bool>>> answered;
    for (int i = 0; i < 3; ++i) {
        // Shared with the reply callback, which runs after this loop body has ended, and atomic
        // because the reply may come from another thread.
        auto flag = std::make_shared<std::atomic<bool>>(false);
        // Goes to the router directly because rig.call waits for the outcome and would be stuck
        // behind the held picker.
        rig.host.router().invoke(
            {"root_add", json::object(), {}, [flag](ipc::ReplyKind, std::string) {
                 *flag = true;
             }});
        answered.push_back(flag);
    }
    // All three pickers must have taken their hold steps first; otherwise the cancel pushed next
    // could go to one of them instead of the fourth call.
    ASSERT_TRUE(holds_within([&] { return rig.pickers->held() == 3; }));
    rig.pickers->push(DialogStep::cancel());
    const auto other = rig.call("root_add");
    ASSERT_TRUE(other.resolved()) << "an async command is answered with three pickers open";
    EXPECT_TRUE(rig.call("roots_list").resolved());
    // Shows that the two calls above were answered while the first three were still waiting, not
    // after them.
    for (const auto& flag : answered) {
        EXPECT_FALSE(flag->load());
    }
    // answer_held returns false once no picker is held, which ends the loop. Having no path counts
    // as a cancel, so the three calls can finish.
    while (rig.pickers->answer_held(std::nullopt)) {
    }
    // The replies may arrive after the pickers are released, so the main thread is run until every
    // flag is set, for ten seconds at most.
    EXPECT_TRUE(rig.host.main_thread().run_until(
        [&] {
            return std::all_of(answered.begin(), answered.end(),
                               [](const auto& f) { return f->load(); });
        },
        std::chrono::seconds(10)));
}

TEST(RootAddTitle, ThePickersTitleFollowsTheLanguage) {
    struct Row {
        std::string language;
        std::string title;
    };
    // The bare tag pt gets the English title: the Portuguese one needs pt-BR, and the language
    // part alone is not matched.
    for (const auto& row : std::vector<Row>{{"pt-BR", "Adicionar uma pasta de músicas"},
                                            {"en", "Add a music folder"},
                                            {"pt", "Add a music folder"}}) {
        // A new rig for each row, since the language is fixed when the rig is built and the
        // request count below must start from zero.
        RootCommandsRig rig(row.language);
        rig.pickers->push(DialogStep::cancel());
        ASSERT_TRUE(rig.call("root_add").resolved());
        const auto requests = rig.pickers->folder_requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, row.title) << row.language;
    }
}

TEST_F(RootAdd, ANewFolderBecomesARootWhoseSyncStarts) {
    const auto music = rig.roots.folder("Music");
    rig.pickers->push(DialogStep::choose(music));
    const auto outcome = rig.call("root_add");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    const auto id = outcome.value()["id"].get<std::int64_t>();
    const auto added_at = outcome.value()["addedAtMs"].get<std::int64_t>();
    // The id and the added time can't be known beforehand, so they are taken from the answer
    // itself; everything else in the text, including key order, is fixed.
    EXPECT_EQ(outcome.json, R"({"id":)" + std::to_string(id) + R"(,"path":")" + music.string() +
                                R"(","enabled":true,"status":"ok","addedAtMs":)" +
                                std::to_string(added_at) +
                                R"(,"lastScanAtMs":null,"trackCount":0,"excludes":[]})");
    EXPECT_EQ(rig.library_changes(), 1u);
    EXPECT_EQ(rig.roots.running(), (std::vector<std::int64_t>{id}));
    // The scan runs in the root's service and may finish after the call was answered, hence the
    // wait.
    EXPECT_TRUE(holds_within([&] { return scans_completed(rig.roots.events()) >= 1; }))
        << "its service scans it";
}

TEST_F(RootAdd, TheSameFolderAgainKeepsItsIdAndExcludesAndRestartsItsSync) {
    const auto music = rig.roots.folder("Music");
    rig.pickers->push(DialogStep::choose(music));
    const auto first = rig.call("root_add");
    ASSERT_TRUE(first.resolved());
    const auto id = first.value()["id"].get<std::int64_t>();
    rig.roots.add_exclude(id, "Live");
    // Fetched before the folder is added again; afterwards the root's entry holds the new service
    // and the old one could not be asked whether it was cancelled.
    const auto old_service = rig.roots.service_of(id);

    rig.pickers->push(DialogStep::choose(music));
    const auto second = rig.call("root_add");
    ASSERT_TRUE(second.resolved());
    EXPECT_EQ(second.value()["id"], id);
    EXPECT_EQ(second.value()["excludes"], json({"Live"}));
    ASSERT_TRUE(old_service);
    EXPECT_TRUE(old_service->is_cancelled());
    EXPECT_EQ(rig.roots.running(), (std::vector<std::int64_t>{id}));
}

TEST_F(RootAdd, AnEntryWithoutALocalPathOrAFolderInsideARootIsRefused) {
    rig.pickers->push(DialogStep::no_local_path());
    const auto no_path = rig.call("root_add");
    EXPECT_EQ(rig.code_of(no_path), "DIALOG_PATH_ERROR");
    EXPECT_EQ(no_path.value()["message"], "Failed to process selected folder path");
    EXPECT_EQ(no_path.value()["severity"], "high");

    const auto music = rig.roots.folder("Music");
    // Written as a row only, with no library:changed event, so the count of zero at the end covers
    // both refused calls.
    rig.roots.add_root_row(music);
    rig.pickers->push(DialogStep::choose(rig.roots.folder("Music/Rock")));
    EXPECT_EQ(rig.code_of(rig.call("root_add")), "LIBRARY_ROOT_OVERLAPS");
    EXPECT_EQ(rig.roots.root_count(), 1) << "unchanged";
    EXPECT_EQ(rig.library_changes(), 0u) << "nothing emitted after a failure";
}

class RootRemove : public ::testing::Test {
  protected:
    RootCommandsRig rig;
};

TEST_F(RootRemove, AnUnknownNegativeOrRemovedIdIsNotFound) {
    const auto removed = rig.roots.add_root_row(rig.roots.folder("Old"), false, "removed");
    for (const std::int64_t id : {std::int64_t{404}, std::int64_t{-3}, removed}) {
        EXPECT_EQ(rig.code_of(rig.call("root_remove", {{"id", id}})), "LIBRARY_ROOT_NOT_FOUND")
            << id;
    }
    // Removing a root that is already removed is an error and leaves its row untouched.
    EXPECT_EQ(rig.roots.root_row(removed), (rig.roots.disk() / "Old").string() + "|0|removed");
    EXPECT_EQ(rig.library_changes(), 0u);
}

TEST_F(RootRemove, RemovingStopsTheSyncHidesTheTracksAndKeepsWhatPointsAtThem) {
    const auto music = rig.roots.folder("Music");
    rig.pickers->push(DialogStep::choose(music));
    const auto added = rig.call("root_add");
    ASSERT_TRUE(added.resolved());
    const auto id = added.value()["id"].get<std::int64_t>();
    rig.roots.add_exclude(id, "Live");
    add_track(rig, id, "song");
    auto& sql = rig.roots.sql();
    // The song is the only track, so no WHERE is needed; its id is kept as text for the statements
    // below.
    const auto track = sql.one("SELECT id FROM tracks");
    sql.exec("INSERT INTO play_events (track_id, started_at) VALUES (" + track + ", 1)");
    sql.exec("INSERT INTO favorites (entity, entity_id, created_at) VALUES ('track', " + track +
             ", 1)");
    sql.exec("INSERT INTO ratings (track_id, stars, updated_at) VALUES (" + track + ", 8, 1)");
    sql.exec("INSERT INTO playlists (name, created_at, updated_at) VALUES ('P', 1, 1)");
    sql.exec(
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES "
        "((SELECT max(id) FROM playlists), " +
        track + ", 1.0, 1)");
    const auto service = rig.roots.service_of(id);
    // The root_add above has already sent a library:changed, so the events are cleared to let the
    // count of 1 below belong to the removal alone.
    rig.host.clear_events();

    const auto removed = rig.call("root_remove", {{"id", id}});
    ASSERT_TRUE(removed.resolved()) << removed.json;
    EXPECT_EQ(removed.json, "null");
    EXPECT_EQ(rig.library_changes(), 1u);
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->is_cancelled());
    EXPECT_TRUE(rig.roots.running().empty());
    EXPECT_EQ(rig.call("roots_list").json, "[]");
    // The track row is flagged and not deleted, which is what lets the history below keep pointing
    // at it.
    EXPECT_EQ(sql.one("SELECT root_offline FROM tracks"), "1") << "out of every track view";
    // Joins four counts into one text, in the order plays, likes, ratings, playlist entries. A
    // lost like, for example, would read 1011.
    EXPECT_EQ(sql.one("SELECT (SELECT count(*) FROM play_events) || (SELECT count(*) FROM "
                      "favorites) || (SELECT count(*) FROM ratings) || (SELECT count(*) FROM "
                      "playlist_items)"),
              "1111")
        << "plays, likes, ratings and playlist entries stay";

    // The same folder again finds the removed row, so the id and the exclude Live return without
    // being entered anew.
    rig.pickers->push(DialogStep::choose(music));
    const auto again = rig.call("root_add");
    ASSERT_TRUE(again.resolved());
    EXPECT_EQ(again.value()["id"], id);
    EXPECT_EQ(again.value()["status"], "ok");
    EXPECT_EQ(again.value()["enabled"], true);
    EXPECT_EQ(again.value()["excludes"], json({"Live"}));
}

// Being switched off is not the same as being removed: such a root is still found by its id, and
// only its status changes.
TEST_F(RootRemove, ASwitchedOffRootCanBeRemoved) {
    const auto id = rig.roots.add_root_row(rig.roots.folder("Off"), false);
    EXPECT_TRUE(rig.call("root_remove", {{"id", id}}).resolved());
    EXPECT_EQ(rig.roots.root_row(id), (rig.roots.disk() / "Off").string() + "|0|removed");
}

// The saved library folder goes with its root, so the next start does not bring it back; the
// rest of the library group stays, and removing any other root keeps the folder.
TEST(RootRemoveLibraryFolder, TheSavedFolderGoesWithItsRootOnly) {
    struct Row {
        const char* reason;
        const char* saved;    // the saved folder, under the rig's disk
        const char* removed;  // the root removed
        bool forgotten;
    };
    const Row rows[] = {
        {"the saved folder's own root", "Music", "Music", true},
        {"saved through a link to the root's folder", "Link", "Music", true},
        {"another root", "Music", "Other", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        auto library = domain::library_settings_default();
        // Stands for the rest of the group: 123 must survive a removal that clears the path.
        library.cover_cache_mb = 123;
        RootCommandsRig rig("en", library);
        auto& roots = rig.roots;
        const auto music = roots.add_root_row(roots.folder("Music"));
        const auto other = roots.add_root_row(roots.folder("Other"));
        std::filesystem::create_directory_symlink(roots.disk() / "Music", roots.disk() / "Link");
        // Kept as spelled, not resolved. In the second row it ends in Link while the root is
        // stored under Music, so comparing the two texts would not find the match.
        const auto saved = (roots.disk() / row.saved).string();
        library.path = saved;
        // The path can be saved only now, because the disk it lies on belongs to the rig, which
        // was built with settings that had no path.
        ASSERT_TRUE(save_settings_change(*rig.state->settings, domain::SettingsUpdate{library}));
        const auto removed = std::string(row.removed) == "Music" ? music : other;

        ASSERT_TRUE(rig.call("root_remove", {{"id", removed}}).resolved());
        const auto now = rig.state->settings->snapshot()->library;
        EXPECT_EQ(now.cover_cache_mb, 123u) << "the rest of the group stays";
        // Reads the stored JSON as well as the snapshot, since a path cleared only in memory would
        // be back after a restart. The column name is quoted because group is an SQL keyword.
        const auto stored =
            roots.sql().one("SELECT json FROM settings WHERE \"group\" = 'library'");
        if (row.forgotten) {
            EXPECT_FALSE(now.path);
            EXPECT_EQ(stored.find(saved), std::string::npos) << stored;
        } else {
            EXPECT_EQ(now.path, saved);
            EXPECT_NE(stored.find(saved), std::string::npos) << stored;
        }

        // The next start registers the saved folder, if any is left, and the enabled roots.
        start_library_roots(roots.store(), roots.syncer(),
                            current_library_path(*rig.state->settings));
        // Had the path to Music survived its removal, the start would have registered it and the
        // row would read enabled and ok again. In the third row Music is still saved and
        // registered, while Other must stay removed.
        EXPECT_EQ(roots.root_row(removed), (roots.disk() / row.removed).string() + "|0|removed")
            << "the removed root stays removed";
        // Stops the services this start brought up before the rig goes away at the end of the row.
        EXPECT_TRUE(roots.stop_services());
    }
}

}  // namespace
}  // namespace zuno::core::library
